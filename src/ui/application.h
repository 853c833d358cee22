#pragma once

#include <QApplication>

// The application object. No exception may pass through Qt's event loop: an
// exception that leaves an event handler ends that action and is shown in the
// standard error box (AbortAction quietly); the program keeps running.
class BrantelApplication : public QApplication
{
    Q_OBJECT
public:
    BrantelApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs an action with the same rule, for code called outside an event
// (start-up, tests). Returns false when the action was ended by an error.
bool runGuarded(const std::function<void()> &action);
