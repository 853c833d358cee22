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

// Texts of workers and clients for the bulk data.
const QStringList &birthTowns();
const QStringList &passportOrgans();
const QStringList &banks();
const QStringList &workerNotes();
const QStringList &orderNotes();
const QStringList &departmentNames();
const QStringList &contactPosts();
// A client's short name: two words, with a number after the first hundred.
QString clientShortName(int index);
// "ООО «...»", "АО «...»" or "ЗАО «...»" around the short name.
QString clientFullName(const QString &shortName, int index);

}   // namespace ReferenceData
