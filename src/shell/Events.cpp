#include "shell/Events.h"

#include "shell/Globals.h"

#include <array>
#include <initializer_list>

namespace {

bool isMissing(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString textOf(const QVariant& v)
{
    // A null or invalid value becomes "", so the checks and titles treat it as an empty code.
    return isMissing(v) ? QString() : v.toString();
}

bool oneOf(const QString& s, std::initializer_list<const char*> list)
{
    // The comparison is exact and case-sensitive, so "sl" is not "SL".
    for (const char* item : list)
        if (s == QLatin1String(item))
            return true;
    return false;
}

struct EventNumber
{
    const char* number;
    const char* pool;        // the code when flagSalvamento is not set
    const char* lifesaving;  // the code when it is
    // Slots left out of a row are null pointers and are skipped in the lookup.
    const char* readBack[2]; // further codes that read back to the same number
};

// Tested in this order.
constexpr std::array<EventNumber, 43> kNumbers{{
    {"00", "SL50", "OS50", {}},
    {"01", "SL100", "OS100", {}},
    {"02", "SL200", "OS200", {}},
    {"04", "SL400", "SL400", {}},
    {"08", "SL800", "SL800", {}},
    {"10", "TA50", "TA50", {}},
    {"11", "TP50", "TP50", {}},
    {"12", "PI50", "PI50", {}},
    {"15", "SL1500", "SL1500", {}},
    {"20", "DO50", "DO50", {}},
    {"21", "DO100", "MX100", {}},
    {"22", "DO200", "DO200", {}},
    {"30", "RA50", "TR50", {"SL3000", "TR25"}},
    {"31", "RA100", "PT100", {}},
    {"32", "RA200", "RA200", {}},
    {"40", "FA50", "MP50", {}},
    {"41", "FA100", "MP100", {}},
    {"42", "FA200", "LS200", {}},
    {"50", "SL5000", "OS4X50", {}},
    {"51", "MI100", "SM4X25", {}},
    {"52", "MI200", "MX4X50", {}},
    {"54", "MI400", "LT25", {}},
    {"55", "XL4X50", "XL4X50", {}},
    {"60", "SL25", "SL25", {}},
    {"61", "DO25", "DO25", {}},
    {"62", "RA25", "RA25", {}},
    {"63", "FA25", "FA25", {}},
    {"65", "SL4X25", "SL4X25", {}},
    {"80", "SL4X50", "SL4X50", {}},
    {"81", "SL4X100", "SL4X100", {}},
    {"82", "SL4X200", "SL4X200", {}},
    {"85", "RA4X50", "RA4X50", {}},
    {"86", "DO4X50", "DO4X50", {}},
    {"87", "FA4X50", "FA4X50", {}},
    {"90", "MI4X50", "MI4X50", {}},
    {"91", "MI4X100", "MI4X100", {}},
    {"92", "DO4X25", "DO4X25", {}},
    {"94", "MI4X25", "MI4X25", {}},
    {"95", "PD1", "PD1", {}},
    {"96", "PD2", "PD2", {}},
    {"97", "PD3", "PD3", {}},
    {"98", "PD4", "PD4", {}},
    {"99", "PD5", "PD5", {}},
}};

const QString kUnknown = QStringLiteral("???");

// Characters i to j (from 1) of a text; fewer, or none, when it is shorter.
QString part(const QString& t, int i, int j)
{
    // mid returns what exists, so part("SL50", 3, 6) is "50" and any range past the end is "".
    return t.mid(i - 1, j - i + 1);
}

// Blanks (only blanks) removed at both ends.
QString trimBlanks(const QString& s)
{
    // Only spaces are trimmed; tabs and other whitespace stay, unlike QString::trimmed.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

bool garaValida(const QVariant& codice)
{
    const QString t = textOf(codice);
    bool valid = oneOf(part(t, 1, 2), {"SL", "DO", "FA", "RA", "MI", "PS", "PD", "OS", "TR", "TP", "PI", "MX", "PT",
                                       "MP", "LS", "SM", "XL", "LT"});
    // Position 4 tells a relay from an individual distance: "SL4X100" has "X" there, and "SL50"
    // has "0".
    if (part(t, 4, 4) != u"X") {
        // Positions 3–6 with the blanks trimmed must be a known distance: "SL1500" reads "1500",
        // "SL50" reads "50" and "PD3" reads "3". "mat" and "pom" count only in lower case.
        if (!oneOf(trimBlanks(part(t, 3, 6)), {"25", "50", "100", "200", "400", "800", "1500", "3000", "5000", "mat",
                                               "pom", "1", "2", "3", "4", "5"}))
            valid = false;
    } else {
        // The leg length is read from positions 5–7, so "SL4X100" reads "100"; position 3 must be
        // the leg count 4.
        if (!oneOf(trimBlanks(part(t, 5, 7)), {"25", "50", "100", "200"}))
            valid = false;
        if (part(t, 3, 4).toUpper() != u"4X")
            valid = false;
    }
    // Each failed check clears the flag, and none sets it back, so one failed check is enough;
    // empty text already fails the stroke check.
    return valid;
}

QString codiceGaraDaNumero(const QVariant& numero)
{
    if (isMissing(numero))
        return kUnknown;
    const QString n = numero.toString();
    if (n.isEmpty())
        return QString();
    // For example, "00" gives "SL50" and, while flagSalvamento is set, "OS50". Only two-character
    // numbers exist in the table, so "0" is unknown.
    for (const EventNumber& e : kNumbers)
        if (n == QLatin1String(e.number))
            return QString::fromLatin1(flagSalvamento ? e.lifesaving : e.pool);
    return kUnknown;
}

QString numeroDaCodiceGara(const QVariant& codice)
{
    if (isMissing(codice))
        return kUnknown;
    const QString c = codice.toString();
    if (c.isEmpty())
        return QString();
    // Rows are tried in table order, and the first row holding the code in either column or in
    // readBack wins. For example, "SL3000" and "TR25" both give "30".
    for (const EventNumber& e : kNumbers) {
        if (c == QLatin1String(e.pool) || c == QLatin1String(e.lifesaving))
            return QString::fromLatin1(e.number);
        for (const char* other : e.readBack)
            if (other && c == QLatin1String(other))
                return QString::fromLatin1(e.number);
    }
    return kUnknown;
}

QString titoloGara(const QVariant& gara, const QVariant& sesso, const QVariant& categoria, const QString& extra)
{
    const QString t = textOf(gara);
    const QString stroke = part(t, 1, 2);

    QString strokeWord;
    // A stroke prefix not in this chain leaves strokeWord empty, and the title is still built
    // around it.
    if (stroke == u"SL")
        strokeWord = QStringLiteral("Stile libero");
    else if (stroke == u"DO")
        strokeWord = QStringLiteral("Dorso");
    else if (stroke == u"FA")
        strokeWord = QStringLiteral("Farfalla");
    else if (stroke == u"RA")
        strokeWord = QStringLiteral("Rana");
    else if (stroke == u"MI")
        strokeWord = QStringLiteral("Misti");
    else if (stroke == u"PS")
        strokeWord = QStringLiteral("Prova Speciale");
    else if (stroke == u"PD")
        strokeWord = QStringLiteral("Prova Didattica");
    else if (stroke == u"OS")
        strokeWord = QStringLiteral("Nuoto Ostacoli");
    else if (stroke == u"TA")
        strokeWord = QStringLiteral("Trasp. man. int");
    else if (stroke == u"TP")
        strokeWord = QStringLiteral("Trasp. man. pin. int");
    else if (stroke == u"PI")
        strokeWord = QStringLiteral("Pinne");
    else if (stroke == u"MX")
        strokeWord = t.startsWith(u"MX4") ? QStringLiteral("Mista") : QStringLiteral("Percorso misto");
    else if (stroke == u"TR")
        strokeWord = QStringLiteral("Trasporto manichino");
    else if (stroke == u"PT")
        strokeWord = QStringLiteral("Man. pinne e torpedo");
    else if (stroke == u"MP")
        strokeWord = QStringLiteral("Manichino pinne");
    else if (stroke == u"LS")
        strokeWord = QStringLiteral("Super lifesaver");
    else if (stroke == u"SM")
        strokeWord = QStringLiteral("Manichino");
    else if (stroke == u"LT")
        strokeWord = QStringLiteral("Line throw");
    else if (stroke == u"XL")
        strokeWord = QStringLiteral("Mixed lifesaver");

    const QString s = textOf(sesso);
    QString sexWord;
    // A sex other than "M", "F" or "X" leaves the word empty.
    if (s == u"M")
        sexWord = QStringLiteral("Maschi");
    else if (s == u"F")
        sexWord = QStringLiteral("Femmine");
    else if (s == u"X")
        sexWord = QStringLiteral("Maschi/Femmine");

    const QString cat = textOf(categoria);

    // A Prova Didattica has no distance: "PD3" gives "Prova Didattica 3 " followed by the sex,
    // category and extra text.
    if (part(t, 1, 2) == u"PD")
        return strokeWord + u' ' + part(t, 3, 3) + u' ' + sexWord + u' ' + cat + u' ' + extra;
    // A morning or afternoon event drops the category and extra text: "SLmat" with "M" gives
    // "Stile libero Mattina Maschi".
    if (part(t, 3, 5) == u"mat")
        return strokeWord + u' ' + QStringLiteral("Mattina ") + sexWord;
    if (part(t, 3, 5) == u"pom")
        return strokeWord + u' ' + QStringLiteral("Pomeriggio ") + sexWord;

    QString distance;
    if (part(t, 4, 4) != u"X") {
        // Positions 3–5 normally hold the distance, but "1500" would read as "150", so a "15"
        // start is taken whole. 5000 and 3000 are checked on four characters afterwards: "SL5000"
        // first reads "500", then becomes "5000".
        distance = part(t, 3, 4) == u"15" ? QStringLiteral("1500") : part(t, 3, 5);
        if (part(t, 3, 6) == u"5000")
            distance = QStringLiteral("5000");
        else if (part(t, 3, 6) == u"3000")
            distance = QStringLiteral("3000");
    } else {
        // "SL4X100" gives "Staffetta 4 x 100".
        distance = QStringLiteral("Staffetta ") + part(t, 3, 3) + QStringLiteral(" x ") + part(t, 5, 7);
    }
    // For example, "SL50", "F", "RAGAZZI" and "" give "50 m Stile libero Femmine RAGAZZI " with
    // its trailing space.
    return distance + QStringLiteral(" m ") + strokeWord + u' ' + sexWord + u' ' + cat + u' ' + extra;
}
