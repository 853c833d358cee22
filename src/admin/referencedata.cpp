/*
 * Supplies fixed Russian reference lists (trades with hourly rates, metro stations, towns, issuing
 * offices, banks, note texts, department names and contact posts) and builds random people, street
 * addresses, phone numbers and client names from them. Each list is a function-local static, built
 * on the first call and returned by const reference for the rest of the program. The random
 * builders advance the caller's SeededRandom, so the same seed and the same order of calls give
 * the same output. Adding or removing a draw inside a builder shifts every value generated after
 * it. Client names come from an index, not from the generator.
 */
#include "referencedata.h"

namespace ReferenceData {

namespace {

// Splits on single spaces and drops empty parts, so doubled or trailing spaces in the literals add
// no empty entries.
QStringList words(const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

}   // namespace

const QList<Trade> &trades()
{
    // In every row the client rate is above the worker rate, by 130 to 220 roubles. Only the cook
    // and waiter rows set the medical book flag.
    static const QList<Trade> list = {
        {"Грузчик", 250, 400, false},      {"Кладовщик", 300, 480, false}, {"Комплектовщик", 280, 450, false},
        {"Упаковщик", 240, 380, false},    {"Уборщик", 220, 350, false},   {"Промоутер", 300, 500, false},
        {"Официант", 320, 520, true},      {"Повар", 380, 600, true},      {"Кассир", 330, 520, false},
        {"Разнорабочий", 230, 370, false},
    };
    return list;
}

const QStringList &metroStations()
{
    static const QStringList list = words(
        "Сокольники Маяковская Тверская Кузьминки Выхино Текстильщики Профсоюзная Беляево Марьино Щёлковская Планерная Молодёжная");
    return list;
}

// The female forms are built by suffixes on the same stems. "Петров" becomes "Петрова" as a
// surname and "Петровна" as a patronymic, while the male patronymic is "Петрович".
Person randomPerson(SeededRandom &rnd)
{
    static const QStringList surnames =
        words("Иванов Смирнов Кузнецов Попов Васильев Петров Соколов Михайлов Новиков Фёдоров Морозов Волков Алексеев Лебедев "
              "Семёнов Егоров Павлов Козлов Степанов Николаев Орлов Андреев Макаров Никитин Захаров Зайцев Соловьёв Борисов "
              "Яковлев Григорьев Романов Воробьёв Сергеев Кузьмин Фролов Александров Дмитриев Королёв Гусев Киселёв");
    static const QStringList maleNames = words(
        "Александр Сергей Дмитрий Андрей Алексей Максим Иван Евгений Николай Михаил Артём Владимир Павел Роман Олег Виктор");
    static const QStringList femaleNames =
        words("Елена Ольга Наталья Татьяна Ирина Светлана Анна Мария Екатерина Юлия Марина Анастасия Галина Людмила Дарья Вера");
    static const QStringList fathers =
        words("Александров Сергеев Дмитриев Андреев Иванов Николаев Михайлов Владимиров Петров Викторов Павлов Олегов Романов");
    Person p;
    // chance(55) is below(100) < 55, so 55 of the 100 outcomes give a man.
    p.male = rnd.chance(55);
    // The surname and the patronymic stem are drawn before the branch, and each branch draws one
    // given name. So every call takes exactly four draws from rnd whichever gender comes out,
    // which keeps later draws in step.
    const QString surname = rnd.pick(surnames);
    const QString father = rnd.pick(fathers);
    if (p.male) {
        p.fio = surname + QLatin1Char(' ') + rnd.pick(maleNames) + QLatin1Char(' ') + father + QStringLiteral("ич");
    } else {
        p.fio = surname + QStringLiteral("а ") + rnd.pick(femaleNames) + QLatin1Char(' ') + father + QStringLiteral("на");
    }
    return p;
}

QString randomStreetAddress(SeededRandom &rnd)
{
    static const QStringList streets = {
        QStringLiteral("ул. Ленина"),   QStringLiteral("ул. Профсоюзная"), QStringLiteral("Варшавское ш."),
        QStringLiteral("ул. Вавилова"), QStringLiteral("Ленинский пр-т"),  QStringLiteral("ул. Маршала Жукова"),
        QStringLiteral("ул. Садовая"),  QStringLiteral("ул. Лесная"),      QStringLiteral("Рязанский пр-т"),
        QStringLiteral("ул. Гагарина"), QStringLiteral("Каширское ш."),    QStringLiteral("ул. Новослободская"),
    };
    // between() includes both ends, so house numbers run from 1 to 120.
    QString s = QStringLiteral("г. Москва, %1, д. %2").arg(rnd.pick(streets)).arg(rnd.between(1, 120));
    // The chance draw always happens, but the flat number is drawn only in the 70 of 100 cases
    // that pass. So a call takes three or four draws.
    if (rnd.chance(70)) { s += QStringLiteral(", кв. %1").arg(rnd.between(1, 300)); }
    return s;
}

QString randomPhone(SeededRandom &rnd)
{
    // The code after +7 always starts with 9, followed by two drawn digits. The rest is three, two
    // and two drawn digits, nine random digits in all.
    return QStringLiteral("+7 (9%1) %2-%3-%4").arg(rnd.digits(2), rnd.digits(3), rnd.digits(2), rnd.digits(2));
}

const QStringList &birthTowns()
{
    static const QStringList list = {QStringLiteral("г. Москва"),  QStringLiteral("г. Тула"),    QStringLiteral("г. Рязань"),
                                     QStringLiteral("г. Воронеж"), QStringLiteral("г. Саратов"), QStringLiteral("г. Курск"),
                                     QStringLiteral("г. Тверь"),   QStringLiteral("г. Калуга"),  QStringLiteral("г. Ярославль")};
    return list;
}

const QStringList &passportOrgans()
{
    // A mix of Moscow district offices and regional offices, used as the issuing body of the
    // generated passports.
    static const QStringList list = {
        QStringLiteral("ОВД района Марьино г. Москвы"),      QStringLiteral("ГУ МВД России по г. Москве"),
        QStringLiteral("ТП УФМС России по Тульской обл."),   QStringLiteral("ОУФМС России по Рязанской обл."),
        QStringLiteral("ГУ МВД России по Воронежской обл."), QStringLiteral("ОВД района Выхино г. Москвы")};
    return list;
}

const QStringList &banks()
{
    static const QStringList list = {QStringLiteral("ПАО Сбербанк"), QStringLiteral("Банк ВТБ (ПАО)"),
                                     QStringLiteral("АО «Альфа-Банк»"), QStringLiteral("АО «Тинькофф Банк»"),
                                     QStringLiteral("ПАО «Промсвязьбанк»")};
    return list;
}

const QStringList &workerNotes()
{
    // Free-text remarks attached to generated workers; order notes below serve the same role for
    // orders.
    static const QStringList list = {QStringLiteral("Опоздание на смену на 30 минут"),
                                     QStringLiteral("Хорошие отзывы клиента"),
                                     QStringLiteral("Просит ставить только в дневные смены"),
                                     QStringLiteral("Неявка на смену без предупреждения"),
                                     QStringLiteral("Оформлена медицинская книжка"),
                                     QStringLiteral("Клиент просит направлять повторно"),
                                     QStringLiteral("Уточнить паспортные данные"),
                                     QStringLiteral("Может работать в выходные"),
                                     QStringLiteral("Получил униформу"),
                                     QStringLiteral("Сменил номер телефона")};
    return list;
}

const QStringList &orderNotes()
{
    static const QStringList list = {QStringLiteral("Пропуск заказан на проходной"),
                                     QStringLiteral("Сбор у главного входа за 15 минут"),
                                     QStringLiteral("Спецодежда выдаётся на месте"), QStringLiteral("Обед за счёт заказчика"),
                                     QStringLiteral("Старший смены — на месте с 8:00")};
    return list;
}

const QStringList &departmentNames()
{
    static const QStringList list = {QStringLiteral("Склад №1"), QStringLiteral("Склад №2"),      QStringLiteral("Торговый зал"),
                                     QStringLiteral("Кухня"),    QStringLiteral("Администрация"), QStringLiteral("Цех")};
    return list;
}

const QStringList &contactPosts()
{
    static const QStringList list = {QStringLiteral("Директор"), QStringLiteral("Менеджер по персоналу"),
                                     QStringLiteral("Начальник склада"), QStringLiteral("Администратор"),
                                     QStringLiteral("Главный бухгалтер")};
    return list;
}

// There are 10 first words and 10 second words. The first word comes from index % 10 and the
// second from (index / 10) % 10, so indexes 0 to 99 give 100 distinct names.
QString clientShortName(int index)
{
    static const QStringList first =
        words("Северный Южный Центральный Восточный Западный Городской Столичный Первый Новый Большой");
    static const QStringList second = words("склад рынок двор терминал комбинат завод центр маркет сервис порт");
    const int combos = static_cast<int>(first.size() * second.size());
    // Index 23 takes first.at(3) "Восточный" and second.at(2) "двор", giving "Восточный двор".
    QString s = first.at(index % first.size()) + QLatin1Char(' ') + second.at((index / first.size()) % second.size());
    // From index 100 on, the pairs repeat with a number. For example, 123 gives "Восточный двор"
    // plus " 2", since 123 / 100 + 1 = 2.
    if (index >= combos) { s += QStringLiteral(" %1").arg(index / combos + 1); }
    return s;
}

QString clientFullName(const QString &shortName, int index)
{
    static const QStringList forms = {QStringLiteral("ООО"), QStringLiteral("АО"), QStringLiteral("ЗАО")};
    // The legal form cycles with index % 3: 0 gives ООО, 1 gives АО and 2 gives ЗАО. Passing the
    // same index as for the short name, 23 gives "ЗАО «Восточный двор»".
    return QStringLiteral("%1 «%2»").arg(forms.at(index % forms.size()), shortName);
}

}   // namespace ReferenceData
