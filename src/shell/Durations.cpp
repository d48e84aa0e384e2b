/*
 * Describes the nine heat-duration distances (list name, label, column and offered minutes) and
 * builds the frame of pick-only lists for them. distances(), defaults(), meetValues() and the
 * lists filled by buildFrame share one order, so index i of each refers to the same distance. A
 * stored number reaches a list as comma text through itemForValue and show, and an item's text
 * goes back to a number through valueOfItem.
 */
#include "shell/Durations.h"

#include "platform/Numbers.h"
#include "shell/Globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace Durations {

const QVector<Distance>& distances()
{
    // The table is built once, on the first call, and returned by reference, so the reference
    // stays valid for the life of the process.
    static const QVector<Distance> d = [] {
        const QStringList shortItems = {QStringLiteral("1"),   QStringLiteral("1,5"), QStringLiteral("2"),
                                        QStringLiteral("2,5"), QStringLiteral("3"),   QStringLiteral("3,5"),
                                        QStringLiteral("4"),   QStringLiteral("5"),   QStringLiteral("6"),
                                        QStringLiteral("7"),   QStringLiteral("8"),   QStringLiteral("9")};
        const QStringList midItems = {QStringLiteral("2"),   QStringLiteral("2,5"), QStringLiteral("3"),
                                      QStringLiteral("3,5"), QStringLiteral("4"),   QStringLiteral("5"),
                                      QStringLiteral("6"),   QStringLiteral("7"),   QStringLiteral("8"),
                                      QStringLiteral("9")};
        // Both ends are included: range(4, 10) gives the seven items "4" to "10".
        auto range = [](int from, int to) {
            QStringList l;
            for (int i = from; i <= to; ++i)
                l << QString::number(i);
            return l;
        };
        // row("25", …) gives the list name "cboDurata25" and the column "durata25".
        auto row = [](const char* key, const char* label, const QStringList& items) {
            const QString k = QString::fromUtf8(key);
            return Distance{QStringLiteral("cboDurata") + k, QString::fromUtf8(label), QStringLiteral("durata") + k,
                            items};
        };
        return QVector<Distance>{row("25", "25 m", shortItems),        row("50", "50 m", shortItems),
                                 row("100", "100 m", midItems),        row("200", "200 m", midItems),
                                 row("400", "400 m", range(4, 10)),    row("800", "800 m", range(8, 15)),
                                 row("1500", "1500 m", range(15, 26)), row("4x100", "4x100 m", range(4, 10)),
                                 row("4x200", "4x200 m", range(4, 10))};
    }();
    return d;
}

std::array<TextOrNumber*, kCount> defaults()
{
    // These are pointers to the process-wide values, so writing through them changes the settings
    // themselves.
    return {&durataDefault25,  &durataDefault50,   &durataDefault100,   &durataDefault200,  &durataDefault400,
            &durataDefault800, &durataDefault1500, &durataDefault4x100, &durataDefault4x200};
}

std::array<TextOrNumber*, kCount> meetValues()
{
    // The open meet's values, in the same order, so a window can fill or save both sets with one
    // loop.
    return {&durataBatteria25,  &durataBatteria50,   &durataBatteria100,   &durataBatteria200,  &durataBatteria400,
            &durataBatteria800, &durataBatteria1500, &durataBatteria4x100, &durataBatteria4x200};
}

QString itemForValue(double minutes)
{
    QString s = Numbers::plainText(minutes);
    // The decimal point becomes a comma so that the text matches the items: 1.5 gives "1,5".
    s.replace(u'.', u',');
    return s;
}

std::optional<double> valueOfItem(const QString& item)
{
    // The item is handed to Numbers::readTyped in its comma form, unchanged.
    return Numbers::readTyped(item);
}

QGroupBox* buildFrame(QWidget* parent, std::array<QComboBox*, kCount>& lists)
{
    auto* frame = new QGroupBox(QStringLiteral("Durata batterie (in minuti)"), parent);
    frame->setObjectName(QStringLiteral("fraDurata"));
    auto* grid = new QGridLayout(frame);
    const auto& ds = distances();
    // Two columns of label + list: short distances left, long ones and relays right.
    for (int i = 0; i < kCount; ++i) {
        auto* label = new QLabel(ds[i].label, frame);
        auto* list = new QComboBox(frame);
        list->setObjectName(ds[i].control);
        list->addItems(ds[i].items);
        list->setEditable(false);
        label->setBuddy(list);
        // Rows wrap every five entries: entries 0–4 go in columns 0 and 1, and entries 5–8 go in
        // columns 2 and 3. For example, entry 6 (1500 m) is placed in row 1, column 2.
        const int r = i % 5;
        const int c = (i / 5) * 2;
        grid->addWidget(label, r, c, Qt::AlignRight);
        grid->addWidget(list, r, c + 1);
        lists[i] = list;
    }
    // Only the list columns stretch, so the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

void show(QComboBox* list, const TextOrNumber& value)
{
    // The first item is selected before anything else, so an unset value or a text value leaves
    // the list there.
    list->setCurrentIndex(0);
    if (value.isUnset() || !value.isNumeric())
        return;
    // For example, 1.5 becomes "1,5" and selects that item; 0 matches no item, and the list stays
    // on its first item.
    selectItemOrFirst(list, itemForValue(value.toNumber()));
}

} // namespace Durations

void selectItemOrFirst(QComboBox* list, const QString& text)
{
    const int i = list->findText(text, Qt::MatchExactly);
    // The index is -1 only when the list has no items at all.
    list->setCurrentIndex(i >= 0 ? i : (list->count() > 0 ? 0 : -1));
}
