#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The converter's own records of an older contact file (".rlo"). They live
// in namespace convert, apart from the main program's records of the same
// names, and have other shapes: here a TEvento is one dated event as the
// older file stores it, and a TDataItem is a named record with groups.
//
// Every id starts at -1 (none). After renumbering (RloRenumber.h) the ids of
// each kind run 1..n in list order and every reference holds a new id or -1.
namespace convert {

struct TId {
    int Id = -1;  // record id as read; 1..n after renumbering
    int Line = 0; // line of the file the record was read from (1-based), for the diagnostics
};

struct TData : TId {
    QString Nombre; // name
};

// A country ('P' line).
struct TPais : TData {};

// A geographic place ('L' line).
struct TLugar_Geo : TData {
    int Id_Pais = -1;     // country id, -1 none
    int Spare = -1;       // a spare integer of the file: read (it must be a number), never written
    double TZ = 0;        // time zone, hours, east positive
    double Lat = 0;       // latitude, degrees, north positive
    double Lon = 0;       // longitude, degrees, west positive
    QString DescLugarGeo; // description
};

// A postal address of a person (home or work) or of an 'N' record.
struct TLugar {
    int Id_LugarGeo = -1; // place id, -1 none
    QString Dir;          // street address
    QString Tel;          // telephone
    QString Cel;          // mobile telephone
    QString Fax;
    QString Web;
    QString Mail;
    int ValidMail = 0; // mail state as the older program kept it
};

// A dated event of a person. Events have no id in the file: Id is the
// event's position in file order (1, 2, ...).
struct TEvento : TData {
    int Id_LugarGeo = -1; // place id, -1 none
    uint8_t HasData = 0;  // 1 = the event has a date
    uint8_t Is_Hora = 0;  // 1 = the hour is known
    double Date = 0;      // day count since 1899-12-30 (before it the time of day counts away from zero)
    int Is_GMT = 0;
    QString DescEvento; // not in the file; the writer may fill it
};

// A named record that belongs to groups.
struct TDataItem : TData {
    std::vector<int> Groups; // ids of its person groups, in file order
};

// A person ('I' line).
struct TPersona : TDataItem {
    QString Apellido;         // surname
    int BirthPlace = -1;      // place id of the birth, -1 none
    uint8_t HasBirthData = 0; // 1 = the person has a birth date
    uint8_t Is_Hora = 0;      // 1 = the birth hour is known
    double BirthDate = 0;     // day count since 1899-12-30, as TEvento::Date
    int Is_GMT = 0;
    int Sexo = -1;
    TLugar Home;                 // home address
    TLugar Work;                 // work address
    std::vector<TEvento> Events; // newest first (CompareEventoFecha); equal dates in file order
    QString Observacion;         // notes
};

// An 'N' record: read (so that its line is checked) and never converted.
struct TNegocio : TDataItem {
    int Number = -1;             // field 2
    uint8_t Flag = 0;            // field 3
    double Value = 0;            // field 4
    TLugar Address;              // field 5
    std::vector<int> IdList;     // field 6
    std::vector<int> IdList2;    // field 7 (entries cut at '$')
    std::vector<TEvento> Events; // field 8, in file order
};

// A list owns its records.
template <class T>
using TList = std::vector<std::unique_ptr<T>>;

// The six lists the reader fills.
struct RloLists {
    TList<TPais> Countries;    // 'P'
    TList<TLugar_Geo> Places;  // 'L'
    TList<TData> PersonGroups; // 'G'
    TList<TPersona> Persons;   // 'I'
    TList<TData> ERecords;     // 'E': read, not converted
    TList<TNegocio> NRecords;  // 'N': read, not converted

    void clear();
};

// -1, 0 or 1 by Id, ascending.
int CompareId(const TId& a, const TId& b);

// -1 when a is later than b, 1 when earlier, 0 for equal dates: the order
// of a person's events, newest first. Dates are compared as points in time,
// so that before 1899-12-30 an evening still comes after a morning.
int CompareEventoFecha(const TEvento& a, const TEvento& b);

} // namespace convert
