#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QWidget;
class TextOrNumber;

// The minutes per heat by distance, as the meet header and configuration windows offer them:
// pick-only lists whose items are written with a decimal comma ("1,5").
namespace Durations {

constexpr int kCount = 9;

struct Distance
{
    QString control; // "cboDurata25"
    QString label;   // "25 m"
    QString column;  // "durata25"
    QStringList items;
};

const QVector<Distance>& distances();

// The settings' default for each distance (durataDefault25 ..) and the open meet's value
// (durataBatteria25 ..), in the order of distances().
std::array<TextOrNumber*, kCount> defaults();
std::array<TextOrNumber*, kCount> meetValues();

// 1.5 -> "1,5", 2 -> "2".
QString itemForValue(double minutes);
// "1,5" -> 1.5.
std::optional<double> valueOfItem(const QString& item);

// The frame "Durata batterie (in minuti)" with the nine lists, each beside its label; the
// lists are returned in the order of distances(). Extra rows may be added to the frame's grid.
QGroupBox* buildFrame(QWidget* parent, std::array<QComboBox*, kCount>& lists);

// Shows a value as its item; a value that no item holds (0 before the settings are saved
// once) leaves the list on its first item.
void show(QComboBox* list, const TextOrNumber& value);

} // namespace Durations

// Selects the item whose text is exactly `text`; when none is, the first item.
void selectItemOrFirst(QComboBox* list, const QString& text);
