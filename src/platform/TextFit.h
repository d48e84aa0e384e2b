#pragma once

#include <QString>

class QFontMetricsF;

// A text shortened to a field's width: the longest run of whole characters from its start whose
// drawn width fits, so no letter is cut and nothing runs into the next field.
QString fitToWidth(const QString& text, const QFontMetricsF& metrics, qreal width);
