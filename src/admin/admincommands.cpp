/*
 * Parses and runs the administration commands. run takes the first argument as the command name
 * and passes the rest to one cmd function. It turns what that function throws into an exit code:
 * UsageError prints the message and usage and exits with 2, while DbError and any other
 * std::exception print only the message and exit with 1. Each command first shapes its arguments
 * with parse and expectPositional and checks values with helpers that throw UsageError. It then
 * opens or creates the database through DbFile and does its writes in a snapshot transaction that
 * it commits itself, with passwords taken from an option, one line of standard input, or the
 * terminal.
 */
#include "admincommands.h"

#include "bulkdata.h"
#include "dbbackup.h"
#include "dbfile.h"
#include "demodata.h"
#include "indexstats.h"
#include "rowwriter.h"
#include "signin.h"
#include "tdm.h"
#include "terminal.h"
#include "users.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <cstdio>

namespace AdminCommands {

namespace {

// Each stream is a function-local static made on first use and shared by every command, so
// successive messages keep their order on the same descriptor.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Thrown for a wrong command line only; run prints its text followed by the whole usage and exits
// with 2, unlike database failures, which exit with 1 and no usage.
struct UsageError
{
    QString text;
};

// Positional arguments and --name value options of one command.
struct Args
{
    QStringList positional;
    // Each name appears at most once, since parse refuses repeats; a flag is stored with an empty
    // value, so has, not option, tells whether it was given.
    QHash<QString, QString> options;

    QString option(const QString &name) const { return options.value(name); }
    bool has(const QString &name) const { return options.contains(name); }
};

// `flags` are options without a value.
Args parse(const QStringList &args, const QStringList &known, const QStringList &flags = {})
{
    // Both "--name=value" and "--name value" are accepted, and anything not starting with "--" is
    // kept as positional, in order. For example, "f.fdb --login boss --password=x" gives
    // positional [f.fdb] and options login=boss, password=x. Flags are matched on the whole text
    // after the dashes, so "--replace=1" is not taken as a flag; it is split at "=" and then
    // refused as an unknown name, because no flag is also in a known list.
    Args a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &s = args.at(i);
        if (!s.startsWith(QLatin1String("--"))) {
            a.positional << s;
            continue;
        }
        QString name = s.mid(2);
        QString value;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (flags.contains(name)) {
            if (a.options.contains(name)) { throw UsageError{QStringLiteral("Параметр --%1 указан дважды.").arg(name)}; }
            a.options.insert(name, QString());
            continue;
        }
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else {
            // Without "=" the following argument is always taken as the value, whatever it looks
            // like, and skipped as a positional.
            if (i + 1 >= args.size()) { throw UsageError{QStringLiteral("У параметра --%1 нет значения.").arg(name)}; }
            value = args.at(++i);
        }
        // The name is checked only after its value is taken, so an unknown option and a missing
        // value report different messages.
        if (!known.contains(name)) { throw UsageError{QStringLiteral("Неизвестный параметр --%1.").arg(name)}; }
        if (a.options.contains(name)) { throw UsageError{QStringLiteral("Параметр --%1 указан дважды.").arg(name)}; }
        a.options.insert(name, value);
    }
    return a;
}

void expectPositional(const Args &a, int count, const char *what)
{
    // Exactly count positionals are required: too few names what is missing, and too many names
    // the first extra one, the one at index count.
    if (a.positional.size() < count) { throw UsageError{QStringLiteral("Не указано: %1.").arg(QString::fromUtf8(what))}; }
    if (a.positional.size() > count) { throw UsageError{QStringLiteral("Лишний аргумент: %1.").arg(a.positional.at(count))}; }
}

int positiveNumber(const Args &a, const QString &name)
{
    // The option is required here; callers test has first for optional numbers such as --clients
    // and --years. Zero is allowed, and text such as "12abc" or "-1" is refused.
    if (!a.has(name)) { throw UsageError{QStringLiteral("Не указан параметр --%1 N.").arg(name)}; }
    bool ok = false;
    const int n = a.option(name).toInt(&ok);
    if (!ok || n < 0 || n > 10000000) {
        throw UsageError{QStringLiteral("Значение --%1 должно быть целым числом от 0 до 10000000.").arg(name)};
    }
    return n;
}

QString checkedLogin(const QString &login)
{
    // Surrounding spaces are dropped before the checks, and the trimmed text is what gets stored
    // or looked up, so " boss " and "boss" are the same login.
    const QString t = login.trimmed();
    if (t.isEmpty()) { throw UsageError{QStringLiteral("Имя пользователя не может быть пустым.")}; }
    if (t.size() > SignIn::MaxLoginLength) {
        throw UsageError{QStringLiteral("Имя пользователя длиннее %1 символов.").arg(SignIn::MaxLoginLength)};
    }
    return t;
}

// The password of an option, one line of standard input (--password-stdin,
// kept out of the process list), or asked twice on the terminal.
QString passwordFrom(const Args &a)
{
    // Giving both --password-stdin and --password is refused instead of one of them being used.
    if (a.has(QStringLiteral("password-stdin"))) {
        if (a.has(QStringLiteral("password"))) {
            throw UsageError{QStringLiteral("Укажите либо --password, либо --password-stdin.")};
        }
        const QString p = Terminal::readLine();
        if (p.isEmpty()) { throw UsageError{QStringLiteral("Пароль не может быть пустым.")}; }
        return p;
    }
    if (a.has(QStringLiteral("password"))) {
        const QString p = a.option(QStringLiteral("password"));
        if (p.isEmpty()) { throw UsageError{QStringLiteral("Пароль не может быть пустым.")}; }
        return p;
    }
    // Only the interactive path asks twice; an empty first answer fails before the second prompt
    // is shown.
    const QString p = Terminal::askHidden(QStringLiteral("Пароль: "));
    if (p.isEmpty()) { throw UsageError{QStringLiteral("Пароль не может быть пустым.")}; }
    if (Terminal::askHidden(QStringLiteral("Повторите пароль: ")) != p) {
        throw UsageError{QStringLiteral("Пароли не совпадают.")};
    }
    return p;
}

int cmdCreate(const QStringList &args)
{
    const Args a = parse(args, {QStringLiteral("login"), QStringLiteral("password")}, {QStringLiteral("password-stdin")});
    expectPositional(a, 1, "файл базы данных");
    const QString file = a.positional.at(0);
    // Checked before any prompt, so create never asks for a login or password and never touches a
    // file that already exists.
    if (QFileInfo::exists(file)) {
        throw DbError(QStringLiteral("Файл %1 уже существует; create создаёт только новую базу.").arg(file));
    }
    // When --login is missing, the login is asked before the password, and it passes the same
    // checks as one given on the command line.
    const QString login = checkedLogin(a.has(QStringLiteral("login")) ? a.option(QStringLiteral("login"))
                                                                      : Terminal::askLine(QStringLiteral("Имя директора: ")));
    const QString password = passwordFrom(a);
    // The first user gets role 1 and is added inside the creation callback, in a snapshot
    // transaction that the callback itself commits.
    DbFile::createNew(file, [&](Connection &db) {
        Transaction tr(&db, QStringLiteral("AdminTr"), Isolation::Snapshot);
        AdminUsers::addUser(&db, &tr, login, password, 1);
        tr.commit();
    });
    out() << QStringLiteral("База данных создана: %1 (версия %2), директор: %3").arg(file).arg(TDM::CurrentDbVersion).arg(login)
          << Qt::endl;
    return 0;
}

int cmdPasswd(const QStringList &args)
{
    const Args a = parse(args, {QStringLiteral("password")}, {QStringLiteral("password-stdin")});
    expectPositional(a, 2, "файл базы данных и имя пользователя");
    const QString file = a.positional.at(0);
    const QString login = checkedLogin(a.positional.at(1));
    Connection db;
    DbFile::openExisting(db, file);
    Transaction tr(&db, QStringLiteral("AdminTr"), Isolation::Snapshot);
    // findLogin gives 0 for an unknown login; the check comes before passwordFrom, so nobody is
    // asked for the password of a user who is not there.
    const qint64 id = AdminUsers::findLogin(&db, &tr, login);
    if (id == 0) { throw DbError(QStringLiteral("В базе %1 нет пользователя %2.").arg(file, login)); }
    const QString password = passwordFrom(a);
    // The lookup, the new password and the commit all use the same transaction.
    AdminUsers::setPassword(&db, &tr, id, password);
    tr.commit();
    out() << QStringLiteral("Пароль пользователя %1 изменён.").arg(login) << Qt::endl;
    return 0;
}

struct DemoUser
{
    const char *login;
    int role;
    const char *roleName;
};
// fillDemo depends on this order: it passes the ids of the first entry (role 1) and the third
// (role 3) to DemoData::fill.
const DemoUser demoUsers[] = {{"director", 1, "директор"}, {"head", 2, "руководитель"}, {"manager", 3, "менеджер"}};

// Adds the demo users and the demo data in one transaction; returns the
// lines to print once the data is committed.
QStringList fillDemo(Connection &db, const QString &file)
{
    Transaction tr(&db, QStringLiteral("AdminTr"), Isolation::Snapshot);
    // A database that already has any worker is refused before a single user is added, so demo
    // records are never mixed into existing ones.
    if (scalarOf(&db, &tr, QStringLiteral("select count(*) from WORKERS")).toLongLong() > 0) {
        throw DbError(QStringLiteral("База данных %1 уже содержит сотрудников; демонстрационные данные не добавлены.").arg(file));
    }
    QStringList lines;
    qint64 ids[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString login = QString::fromLatin1(demoUsers[i].login);
        ids[i] = AdminUsers::findLogin(&db, &tr, login);
        // An existing demo login is reused by its id and its password is left alone, so running
        // demo again on a database without workers changes nobody's password.
        if (ids[i] != 0) {
            lines << QStringLiteral("  %1 (%2): уже есть, пароль не менялся").arg(login, QString::fromUtf8(demoUsers[i].roleName));
            continue;
        }
        // The plain password lives only in the returned lines; the caller prints it after fillDemo
        // has committed.
        const QString password = AdminUsers::generatePassword();
        ids[i] = AdminUsers::addUser(&db, &tr, login, password, demoUsers[i].role);
        lines << QStringLiteral("  %1 (%2): пароль %3").arg(login, QString::fromUtf8(demoUsers[i].roleName), password);
    }
    // DemoData::fill gets the ids of the role-1 and role-3 demo users and today's date; its counts
    // go into the last printed line.
    const DemoSummary s = DemoData::fill(&db, &tr, ids[0], ids[2], QDate::currentDate());
    tr.commit();
    lines << QStringLiteral("Сотрудников: %1, клиентов: %2, заказов: %3, назначений: %4.")
                 .arg(s.workers)
                 .arg(s.clients)
                 .arg(s.orders)
                 .arg(s.jobs);
    return lines;
}

int cmdDemo(const QStringList &args)
{
    // demo accepts no options, so any "--name" is reported as an unknown parameter.
    const Args a = parse(args, {});
    expectPositional(a, 1, "файл базы данных");
    const QString file = a.positional.at(0);
    QStringList lines;
    // An existing file gets the demo data added to it; a missing one is created first, and the
    // filling runs inside the creation callback.
    if (QFileInfo::exists(file)) {
        Connection db;
        DbFile::openExisting(db, file);
        lines = fillDemo(db, file);
    } else {
        DbFile::createNew(file, [&](Connection &db) { lines = fillDemo(db, file); });
    }
    out() << QStringLiteral("Демонстрационная база данных: %1").arg(file) << Qt::endl
          << QStringLiteral("Пользователи (пароли показываются только сейчас, в базе хранятся лишь их хэши):") << Qt::endl;
    for (const QString &l : lines) { out() << l << Qt::endl; }
    return 0;
}

int cmdGenerate(const QStringList &args)
{
    const Args a = parse(args,
                         {QStringLiteral("workers"), QStringLiteral("orders"), QStringLiteral("clients"), QStringLiteral("years"),
                          QStringLiteral("seed")},
                         {QStringLiteral("no-statistics")});
    expectPositional(a, 1, "файл базы данных");
    const QString file = a.positional.at(0);
    BulkOptions o;
    // Both --workers and --orders are required, and 0 is accepted for either, for example to add
    // only workers.
    o.workers = positiveNumber(a, QStringLiteral("workers"));
    o.orders = positiveNumber(a, QStringLiteral("orders"));
    if (a.has(QStringLiteral("clients"))) {
        o.clients = positiveNumber(a, QStringLiteral("clients"));
        // Zero clients is refused only when orders are asked for, since every order is given a
        // client; without --clients, o.clients keeps the BulkOptions default.
        if (o.clients == 0 && o.orders > 0) {
            throw UsageError{QStringLiteral("Заказам нужен хотя бы один клиент (--clients).")};
        }
    }
    if (a.has(QStringLiteral("years"))) {
        // positiveNumber has already refused negatives; this narrows the value further, to 1
        // through 30 years.
        o.years = positiveNumber(a, QStringLiteral("years"));
        if (o.years < 1 || o.years > 30) { throw UsageError{QStringLiteral("Значение --years должно быть от 1 до 30.")}; }
    }
    // Any text that does not parse as an unsigned number yields 0 as the seed. The generated data
    // also depend on today's date, which is set next.
    if (a.has(QStringLiteral("seed"))) { o.seed = a.option(QStringLiteral("seed")).toULongLong(); }
    o.today = QDate::currentDate();
    const bool statistics = !a.has(QStringLiteral("no-statistics"));
    BulkSummary s;
    // One closure serves both paths, so generation and its commit run the same way on an existing
    // file and inside the creation of a new one.
    auto fill = [&](Connection &db) {
        Transaction tr(&db, QStringLiteral("AdminTr"), Isolation::Snapshot);
        s = BulkData::generate(&db, &tr, o);
        tr.commit();
    };
    if (QFileInfo::exists(file)) {
        Connection db;
        DbFile::openExisting(db, file);
        fill(db);
    } else {
        // Without statistics every index keeps the figures of the empty
        // tables, as in a database the program filled.
        DbFile::createNew(file, fill, true, !statistics);
    }
    out() << QStringLiteral(
                 "Добавлено: клиентов %1, сотрудников %2 (из них работают почти каждый день %3), заказов %4 (больших %5), "
                 "пунктов %6, назначений %7, строк отчёта %8, ставок заказов %9.")
                 .arg(s.clients)
                 .arg(s.workers)
                 .arg(s.heavyWorkers)
                 .arg(s.orders)
                 .arg(s.largeOrders)
                 .arg(s.points)
                 .arg(s.jobs)
                 .arg(s.reports)
                 .arg(s.rateLines)
          << Qt::endl;
    // The indexes were counted while the tables were empty (or smaller).
    if (statistics) {
        // A fresh connection is opened after the generating transaction has committed, so the
        // refresh counts the rows just added.
        Connection db;
        DbFile::openExisting(db, file);
        out() << QStringLiteral("Статистика индексов пересчитана: %1.").arg(IndexStats::refreshAll(&db)) << Qt::endl;
    } else {
        out() << QStringLiteral("Статистика индексов не пересчитывалась (--no-statistics).") << Qt::endl;
    }
    return 0;
}

int cmdStatistics(const QStringList &args)
{
    const Args a = parse(args, {});
    expectPositional(a, 1, "файл базы данных");
    const QString file = a.positional.at(0);
    Connection db;
    DbFile::openExisting(db, file);
    // The stale tables are listed before the refresh, because afterwards none would be reported.
    const QStringList stale = IndexStats::staleTables(&db);
    const int indexes = IndexStats::refreshAll(&db);
    out() << (stale.isEmpty() ? QStringLiteral("Устаревшей статистики не было.")
                              : QStringLiteral("Устаревшая статистика: %1.").arg(stale.join(QStringLiteral(", "))))
          << Qt::endl
          << QStringLiteral("Статистика индексов пересчитана: %1.").arg(indexes) << Qt::endl;
    return 0;
}

// The SYSDBA password of the database a backup or restore works on: one
// line of standard input with --password-stdin; asked on the terminal for
// a database on a server; the built-in one for a file of this machine (the
// embedded engine does not check it).
QString databasePassword(const Args &a, const QString &database)
{
    if (a.has(QStringLiteral("password-stdin"))) {
        const QString p = Terminal::readLine();
        if (p.isEmpty()) { throw UsageError{QStringLiteral("Пароль не может быть пустым.")}; }
        return p;
    }
    if (isServerDatabase(database)) {
        const QString p = Terminal::askHidden(QStringLiteral("Пароль SYSDBA сервера: "));
        if (p.isEmpty()) { throw UsageError{QStringLiteral("Пароль не может быть пустым.")}; }
        return p;
    }
    return TDM::defaultDbPassword();
}

int cmdBackup(const QStringList &args)
{
    const Args a = parse(args, {}, {QStringLiteral("password-stdin")});
    expectPositional(a, 2, "база данных и файл резервной копии");
    const QString database = a.positional.at(0);
    const QString file = a.positional.at(1);
    // The password is read or asked before the backup starts; the size printed is that of the file
    // found at the output path afterwards.
    DbBackup::backup(database, file, databasePassword(a, database));
    out() << QStringLiteral("Резервная копия базы %1 сохранена в %2 (%3 байт).").arg(database, file).arg(QFileInfo(file).size())
          << Qt::endl;
    return 0;
}

int cmdRestore(const QStringList &args)
{
    const Args a = parse(args, {}, {QStringLiteral("password-stdin"), QStringLiteral("replace")});
    expectPositional(a, 2, "файл резервной копии и база данных");
    const QString in = a.positional.at(0);
    const QString database = a.positional.at(1);
    // --replace is only passed on as a boolean; restore returns the version text shown in the
    // report.
    const QString version = DbBackup::restore(in, database, databasePassword(a, database), a.has(QStringLiteral("replace")));
    out() << QStringLiteral("База данных %1 восстановлена из %2 (версия %3).").arg(database, in, version) << Qt::endl;
    return 0;
}

}   // namespace

QString usage()
{
    return QStringLiteral(
        "Использование:\n"
        "  kvelar-admin create FILE [--login L] [--password P | --password-stdin]  новая база с первым директором\n"
        "  kvelar-admin passwd FILE LOGIN [--password P | --password-stdin]        новый пароль пользователя\n"
        "  kvelar-admin demo FILE                                  демонстрационная база (пароли выводятся один раз)\n"
        "  kvelar-admin generate FILE --workers N --orders N [--clients N] [--years N] [--seed N] [--no-statistics]\n"
        "                                                          данные большого агентства за несколько лет\n"
        "  kvelar-admin statistics FILE                            пересчитать статистику индексов\n"
        "  kvelar-admin backup DB OUT [--password-stdin]           резервная копия (формат gbak) в файл OUT\n"
        "  kvelar-admin restore IN DB [--replace] [--password-stdin]  база из резервной копии IN\n"
        "DB — файл базы или host:/path (host/port:/path) на сервере; для сервера пароль SYSDBA\n"
        "спрашивается в терминале или читается из стандартного ввода (--password-stdin).\n"
        "Без --login/--password имя и пароль спрашиваются в терминале. --password-stdin читает пароль\n"
        "из первой строки стандартного ввода (--password P виден другим в списке процессов).\n");
}

int run(const QStringList &args)
{
    // With no arguments the usage goes to standard error and the exit code is 2; with --help or -h
    // it goes to standard output with 0.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        (args.isEmpty() ? err() : out()) << usage() << Qt::flush;
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    try {
        if (command == QLatin1String("create")) { return cmdCreate(rest); }
        if (command == QLatin1String("passwd")) { return cmdPasswd(rest); }
        if (command == QLatin1String("demo")) { return cmdDemo(rest); }
        if (command == QLatin1String("generate")) { return cmdGenerate(rest); }
        if (command == QLatin1String("statistics")) { return cmdStatistics(rest); }
        if (command == QLatin1String("backup")) { return cmdBackup(rest); }
        if (command == QLatin1String("restore")) { return cmdRestore(rest); }
        // Command names are matched exactly and case-sensitively; anything else becomes a usage
        // error with exit code 2.
        throw UsageError{QStringLiteral("Неизвестная команда: %1.").arg(command)};
    } catch (const UsageError &e) {
        // The usage follows only for usage errors; database and other failures print just the
        // message and exit with 1.
        err() << QStringLiteral("kvelar-admin: %1").arg(e.text) << Qt::endl << usage() << Qt::flush;
        return 2;
    } catch (const DbError &e) {
        err() << QStringLiteral("kvelar-admin: %1").arg(e.message()) << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        // std::exception::what() is taken as text in the local 8-bit encoding.
        err() << QStringLiteral("kvelar-admin: %1").arg(QString::fromLocal8Bit(e.what())) << Qt::endl;
        return 1;
    }
}

}   // namespace AdminCommands
