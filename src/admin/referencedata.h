#pragma once

#include "seededrandom.h"

#include <QString>
#include <QStringList>

// Russian names, places and trades the demo and bulk data are made of.
namespace ReferenceData {

struct Trade
{
    const char *name;
    int workerRate;   // roubles per hour paid to the worker
    int clientRate;   // roubles per hour charged to the client
    bool needsMedicalBook;
};

const QList<Trade> &trades();
const QStringList &metroStations();

struct Person
{
    QString fio;
    bool male = true;
};
// A full name: surname, given name and patronymic of one gender.
Person randomPerson(SeededRandom &rnd);

QString randomStreetAddress(SeededRandom &rnd);
QString randomPhone(SeededRandom &rnd);

} // namespace ReferenceData
