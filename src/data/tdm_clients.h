#pragma once

#include <QString>

class Dataset;
class Transaction;

// The clients: the register with its contacts, a client's rates and departments.
struct TdmClients
{
    Transaction *ClientTr = nullptr, *ClientDeps_Tr = nullptr, *ClientTaxes_Tr = nullptr;
    Dataset *ClientsList_Q = nullptr, *ClientContact_Q = nullptr, *ClientTaxes_Q = nullptr, *ClientDeps_Q = nullptr,
            *ClientsDepsCat_Q = nullptr;
    // The rates' designed text; openers append their filter and order.
    QString ClientTaxesDefSql;
};
