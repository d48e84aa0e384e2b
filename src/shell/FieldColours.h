#pragma once

#include <QColor>
#include <QObject>
#include <QVector>
#include <functional>

class QWidget;

// The background colours of a window's input fields: the editable colour, the focus colour, white
// when locked and red after a failed check. A field takes the focus colour when it gets the focus
// (a red field keeps red where its window asks so) and the editable colour when it loses it, red or
// not. Colours are the process-wide 0xBBGGRR numbers.
class FieldColours : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        bool focusColour = true;    // takes the focus colour at all
        bool keepRedOnFocus = true; // a red field stays red when it gets the focus
        // Windows that tell browsing from editing (see `browsing`):
        bool focusWhileBrowsing = true;     // false: keeps its colour when it gets the focus while browsing
        bool whiteWhenLeftBrowsing = false; // true: turns white instead of editable when left while browsing
    };

    static constexpr int kWhite = 0xFFFFFF;
    static constexpr int kRed = 0xFF;

    explicit FieldColours(QObject* parent = nullptr);

    void add(QWidget* field);
    void add(QWidget* field, Options options);
    const QVector<QWidget*>& fields() const { return m_fields; }

    // Locks (disables, white) or unlocks (enables, editable colour) every field and sets
    // `coloreSfondo` as the legacy windows do; painting clears any red.
    void lock(bool locked);
    // Paints one field; red is remembered until the next paint.
    void paint(QWidget* field, int bbggrr);
    void paintRed(QWidget* field) { paint(field, kRed); }
    bool isRed(QWidget* field) const;

    // Called when a field loses the focus to another control of its window (not when the window
    // itself loses activation), after the colour is set back: the field's leaving rule.
    std::function<void(QWidget*)> onLeave;
    // What leaving a field runs: the check of its kind of value (ValueKinds), then onLeave unless
    // the check refused the text. A save by key or button runs it on the focused field first.
    void leave(QWidget* field);
    // Whether the window is browsing now; unset means never.
    std::function<bool()> browsing;

    // The colour a field shows now, as a 0xBBGGRR number.
    static int colourOf(const QWidget* field);
    static QColor toColor(int bbggrr);
    static int normalColour();
    static int focusColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVector<QWidget*> m_fields;
    QVector<Options> m_options;
};
