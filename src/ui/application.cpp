/*
 * Wraps every event Qt delivers, and any action passed to runGuarded, in one try block that turns
 * an exception into a message box and a false result.
 */
#include "application.h"

#include "dberror.h"
#include "messages.h"
#include "saverefusal.h"

namespace {

// Shows what ended an action; AbortAction was already reported by whoever raised it.
template <typename F>
bool guarded(F &&f)
{
    try {
        f();
        return true;
    } catch (const AbortAction &) {
    } catch (const DbError &e) {
        // A lost connection gets its own caption and text rather than the server's message.
        if (e.isConnectionLost()) {
            Msg::error(ConnectionLostCaption(), ConnectionLostText(false));
        } else {
            Msg::standardError(e.message());
        }
    } catch (const std::exception &e) {
        Msg::standardError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Msg::standardError(QStringLiteral("Неизвестная ошибка."));
    }
    return false;
}

}   // namespace

BrantelApplication::BrantelApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool BrantelApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    // handled stays false when the handler threw.
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

bool runGuarded(const std::function<void()> &action) { return guarded(action); }
