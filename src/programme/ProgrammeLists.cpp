/*
 * Builds the fixed item lists of the programme's event boxes and makes the combo boxes, buttons
 * and check boxes of the programme windows, each given its object name from `name`. Every list
 * starts with an empty item, which stands for the empty value. `mostraValore` and
 * `togliValoriExtra` show stored values through the Boxes helpers.
 */
#include "programme/ProgrammeLists.h"

#include "shell/Boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace ProgrammeLists {

namespace {

// Joins space-separated groups into one list, with a leading empty item and an empty item between
// groups: for example, {"A B", "C"} gives "", "A", "B", "", "C".
QStringList grouped(std::initializer_list<const char*> groups)
{
    QStringList items{QString()};
    bool first = true;
    for (const char* g : groups) {
        if (!first)
            items.append(QString());
        first = false;
        items += QString::fromLatin1(g).split(u' ');
    }
    return items;
}

} // namespace

QStringList gare()
{
    return grouped({"SL25 SL50 SL100 SL200 SL400 SL800 SL1500 SL3000 SL5000", "DO25 DO50 DO100 DO200",
                    "RA25 RA50 RA100 RA200", "FA25 FA50 FA100 FA200", "MI100 MI200 MI400", "PSmat PSpom",
                    "PD1 PD2 PD3 PD4 PD5", "OS50 OS100 OS200 TA50 TR50 TP50 PI50 MX100 PT100 MP50 MP100 LS200 LT25",
                    "SL4X25 SL4X50 SL4X100 SL4X200 SL6X50", "DO4X25 DO4X50 RA4X25 RA4X50 FA4X25 FA4X50",
                    "MI4X25 MI4X50 MI4X100", "OS4X50 SM4X25 MX4X50 XL4X50"});
}

QStringList gareFinali()
{
    return grouped({"SL25 SL50 SL100 SL200 SL400 SL800 SL1500 SL3000 SL5000", "DO25 DO50 DO100 DO200",
                    "RA25 RA50 RA100 RA200", "FA25 FA50 FA100 FA200", "MI100 MI200 MI400", "PSmat PSpom",
                    "SL4X25 SL4X50 SL4X100 SL4X200 SL6X50", "DO4X25 DO4X50 RA4X25 RA4X50 FA4X25 FA4X50",
                    "MI4X25 MI4X50 MI4X100"});
}

QStringList sessi()
{
    return {QString(), QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")};
}

QStringList categorie()
{
    return {QString(),
            QStringLiteral("Propaganda"),
            QStringLiteral("Esordienti B"),
            QStringLiteral("Esordienti A"),
            QStringLiteral("Ragazzi"),
            QStringLiteral("Juniores"),
            QStringLiteral("Cadetti"),
            QStringLiteral("Seniores"),
            QStringLiteral("Assoluti")};
}

QStringList anni()
{
    return Boxes::yearsToThisYear(1980);
}

QStringList livelli()
{
    return {QString(),
            QStringLiteral("Eliminatorie"),
            QStringLiteral("Semi-Finali"),
            QStringLiteral("Finali"),
            QStringLiteral("Spareggio"),
            QStringLiteral("Fuori Gara")};
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->addItems(items);
    // The popup shows up to 20 items before it scrolls, so the long event list opens with room to
    // see its groups.
    c->setMaxVisibleItems(20);
    return c;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    // The button does not become the dialog's default button when it takes focus, so Enter does
    // not press it.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

void togliValoriExtra(QComboBox* box)
{
    Boxes::dropExtraItems(box);
}

void mostraValore(QComboBox* box, const QString& value, int emptyIndex)
{
    if (!value.isEmpty()) {
        Boxes::showValue(box, value);
        return;
    }
    // An empty value first drops any extra item a former show added, so that `emptyIndex` selects
    // from the fixed items only.
    Boxes::dropExtraItems(box);
    box->setCurrentIndex(emptyIndex);
}

} // namespace ProgrammeLists
