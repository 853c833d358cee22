#pragma once

// SIGTERM, SIGINT and SIGHUP end the program: rows posted but not committed
// are committed and the process exits. The handlers are put back after every
// attach, replacing the database client's own (which would close the
// connection under a still running program and leave it holding the engine's
// locks).
void quitOnTerminationSignals();
