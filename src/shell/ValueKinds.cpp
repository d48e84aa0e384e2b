#include "shell/ValueKinds.h"

#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"
#include "shell/FieldColours.h"
#include "shell/KeyFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <cmath>

namespace ValueKinds {

// ------------------------------------------------------------------------------ routines

namespace {

bool isAsciiDigit(QChar c)
{
    return Numbers::isDigits(QString(c), 1);
}

bool asciiDigitsOnly(QStringView s)
{
    return Numbers::isDigits(s.toString(), int(s.size()));
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Blanks at both ends: spaces, tabs, line ends and the other Unicode spaces.
QString dropBlanks(const QString& s)
{
    return s.trimmed();
}

} // namespace

bool hasControlCharacter(QStringView text)
{
    for (QChar c : text)
        if (isControl(c))
            return true;
    return false;
}

std::optional<QString> digitCode(const QString& typed, int maxDigits, int padTo)
{
    const QString t = dropBlanks(typed);
    if (!asciiDigitsOnly(t) || t.size() > maxDigits)
        return std::nullopt;
    if (padTo > t.size())
        return QString(padTo - t.size(), u'0') + t;
    return t;
}

std::optional<QString> clubCode(const QString& typed)
{
    return digitCode(typed, 6, 6);
}

std::optional<QString> athleteCode(const QString& typed)
{
    return digitCode(typed, 7, 7);
}

std::optional<QString> legCode(const QString& typed)
{
    return digitCode(typed, 7, 0);
}

std::optional<QString> name(const QString& typed, int maxLength, bool required)
{
    QString t = PlainText::form(typed);
    if (hasControlCharacter(t) || PlainText::hasLoneSurrogate(t))
        return std::nullopt;
    if (required && t.isEmpty())
        return std::nullopt;
    if (maxLength > 0 && t.size() > maxLength)
        t = dropBlanks(PlainText::cut(t, maxLength));
    return t;
}

std::optional<QString> timeOfDay(const QString& typed)
{
    const QString t = dropBlanks(typed);
    if (t.isEmpty())
        return QString();
    const qsizetype dot = t.indexOf(u'.');
    const QString hours = dot < 0 ? t : t.left(dot);
    QString minutes = dot < 0 ? QString() : t.mid(dot + 1);
    if (hours.isEmpty() || hours.size() > 2 || minutes.size() > 2 || !asciiDigitsOnly(hours) ||
        !asciiDigitsOnly(minutes))
        return std::nullopt;
    // "14.3" is half past two: a single digit of minutes is the tens.
    minutes = (minutes + QStringLiteral("00")).left(2);
    const int h = hours.toInt();
    const int m = minutes.toInt();
    if (m > 59 || h > 24 || (h == 24 && m != 0))
        return std::nullopt;
    if (h == 0 && m == 0)
        return QString();
    return QStringLiteral("%1.%2").arg(h, 2, 10, QLatin1Char('0')).arg(minutes);
}

std::optional<QString> category(const QString& typed, const QStringList& listed, int maxLength)
{
    const std::optional<QString> t = name(typed, maxLength, false);
    if (!t)
        return std::nullopt;
    for (const QString& c : listed)
        if (TextCase::compareAsIndex(c, *t) == 0)
            return c;
    return t;
}

std::optional<qint64> wholeNumber(const QString& typed, qint64 min, qint64 max)
{
    const QString t = dropBlanks(typed);
    // Eighteen digits always fit; a longer text is past any range a box holds.
    if (t.isEmpty() || t.size() > 18 || !asciiDigitsOnly(t))
        return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

std::optional<int> year(const QString& typed)
{
    const QString t = dropBlanks(typed);
    if (t.size() != 4)
        return std::nullopt;
    const std::optional<qint64> n = wholeNumber(t, 1000, 9999);
    if (!n)
        return std::nullopt;
    return int(*n);
}

std::optional<int> share(const QString& typed)
{
    const std::optional<qint64> n = wholeNumber(typed, 0, 100);
    if (!n)
        return std::nullopt;
    return int(*n);
}

std::optional<QString> note(const QString& typed, int maxLength)
{
    return name(typed, maxLength, false);
}

std::optional<double> points(const QString& typed)
{
    QString t = dropBlanks(typed);
    t.replace(u',', u'.');
    const qsizetype dot = t.indexOf(u'.');
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString part = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.size() > 9 || (whole.isEmpty() && part.isEmpty()) || !asciiDigitsOnly(whole) || !asciiDigitsOnly(part))
        return std::nullopt;
    bool ok = false;
    QString number = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!part.isEmpty())
        number += u'.' + part;
    const double v = number.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

std::optional<QString> gatheringCode(const QString& typed)
{
    const QString t = PlainText::form(typed);
    if (hasControlCharacter(t) || PlainText::hasLoneSurrogate(t) || t.size() > 10)
        return std::nullopt;
    return t;
}

// ------------------------------------------------------------------------------ kinds

BoxKind BoxKind::clubCode(const QString& caption)
{
    return code(caption, 6, 6);
}

BoxKind BoxKind::athleteCode(const QString& caption)
{
    return code(caption, 7, 7);
}

BoxKind BoxKind::legCode(const QString& caption)
{
    return code(caption, 7, 0);
}

BoxKind BoxKind::code(const QString& caption, int maxDigits, int padTo)
{
    BoxKind k;
    k.kind = Kind::Code;
    k.caption = caption;
    k.length = maxDigits;
    k.padTo = padTo;
    return k;
}

BoxKind BoxKind::name(const QString& caption, int maxLength, bool required)
{
    BoxKind k;
    k.kind = Kind::Name;
    k.caption = caption;
    k.length = maxLength;
    k.required = required;
    return k;
}

BoxKind BoxKind::timeOfDay(const QString& caption)
{
    BoxKind k;
    k.kind = Kind::TimeOfDay;
    k.caption = caption;
    return k;
}

BoxKind BoxKind::category(const QString& caption, int maxLength, std::function<QStringList()> listed)
{
    BoxKind k;
    k.kind = Kind::Category;
    k.caption = caption;
    k.length = maxLength;
    k.listed = std::move(listed);
    return k;
}

BoxKind BoxKind::year(const QString& caption)
{
    BoxKind k;
    k.kind = Kind::Year;
    k.caption = caption;
    k.required = true;
    return k;
}

BoxKind BoxKind::year(const QString& caption, int min, int max)
{
    BoxKind k = year(caption);
    k.min = min;
    k.max = max;
    return k;
}

BoxKind BoxKind::share(const QString& caption)
{
    return wholeNumber(caption, 0, 100);
}

BoxKind BoxKind::wholeNumber(const QString& caption, qint64 min, qint64 max)
{
    BoxKind k;
    k.kind = Kind::WholeNumber;
    k.caption = caption;
    k.required = true;
    k.min = min;
    k.max = max;
    return k;
}

BoxKind BoxKind::points(const QString& caption)
{
    BoxKind k;
    k.kind = Kind::Points;
    k.caption = caption;
    return k;
}

BoxKind BoxKind::note(const QString& caption, int maxLength)
{
    BoxKind k;
    k.kind = Kind::Note;
    k.caption = caption;
    k.length = maxLength;
    return k;
}

BoxKind BoxKind::gathering(const QString& caption)
{
    BoxKind k;
    k.kind = Kind::Gathering;
    k.caption = caption;
    return k;
}

BoxKind BoxKind::search()
{
    BoxKind k;
    k.kind = Kind::Search;
    return k;
}

std::optional<QString> BoxKind::storedForm(const QString& text) const
{
    const QString typed = complete ? complete(text) : text;
    switch (kind) {
    case Kind::Code:
        return digitCode(typed, length, padTo);
    case Kind::Name:
        return ValueKinds::name(typed, length, required);
    case Kind::TimeOfDay:
        return ValueKinds::timeOfDay(typed);
    case Kind::Category:
        return ValueKinds::category(typed, listed ? listed() : QStringList(), length);
    case Kind::Year:
    case Kind::WholeNumber: {
        // The digits stay as typed (a day "05" is still "05"); an empty box passes where the
        // window lets it stay empty.
        const QString t = typed.trimmed();
        if (t.isEmpty() && !required)
            return t;
        const std::optional<int> y = kind == Kind::Year ? ValueKinds::year(t) : std::nullopt;
        const bool ok = kind == Kind::Year ? y && (max == 0 || (*y >= min && *y <= max))
                                           : ValueKinds::wholeNumber(t, min, max).has_value();
        if (!ok)
            return std::nullopt;
        return t;
    }
    case Kind::Points:
        // The text is kept as typed, blanks dropped: the window reads the number with its mark.
        if (ValueKinds::points(typed))
            return typed.trimmed();
        return std::nullopt;
    case Kind::Note:
        return ValueKinds::note(typed, length);
    case Kind::Gathering:
        return gatheringCode(typed);
    case Kind::Search:
        return typed;
    }
    return typed;
}

bool BoxKind::mayType(QChar c) const
{
    switch (kind) {
    case Kind::Code:
    case Kind::Year:
    case Kind::WholeNumber:
        return isAsciiDigit(c);
    case Kind::TimeOfDay:
        return isAsciiDigit(c) || c == u'.';
    case Kind::Points:
        return isAsciiDigit(c) || c == u'.' || c == u',';
    case Kind::Name:
    case Kind::Category:
    case Kind::Note:
    case Kind::Gathering:
        return !isControl(c);
    case Kind::Search:
        return true;
    }
    return true;
}

QString BoxKind::kindName() const
{
    switch (kind) {
    case Kind::Code:
        return QStringLiteral("code");
    case Kind::Name:
        return QStringLiteral("name");
    case Kind::TimeOfDay:
        return QStringLiteral("timeOfDay");
    case Kind::Category:
        return QStringLiteral("category");
    case Kind::Year:
        return QStringLiteral("year");
    case Kind::WholeNumber:
        return QStringLiteral("wholeNumber");
    case Kind::Points:
        return QStringLiteral("points");
    case Kind::Note:
        return QStringLiteral("note");
    case Kind::Gathering:
        return QStringLiteral("gathering");
    case Kind::Search:
        return QStringLiteral("search");
    }
    return QString();
}

QString message(const QString& caption)
{
    return QStringLiteral("Valore non valido: ") + caption;
}

// ------------------------------------------------------------------------------ binding

namespace {

bool digitsKind(Kind k)
{
    return k == Kind::Code || k == Kind::Year || k == Kind::WholeNumber;
}

// Characters of the text that the kind cannot hold; blanks, tabs and line ends at both ends do not
// count, as every check drops them.
int junk(const BoxKind& kind, const QString& text)
{
    int n = 0;
    for (QChar c : text.trimmed())
        if (!kind.mayType(c))
            ++n;
    // Half a character is no character: it would be stored as bytes no text holds.
    if (!digitsKind(kind.kind))
        n += PlainText::loneSurrogates(text);
    return n;
}

int digitLimit(const BoxKind& kind)
{
    switch (kind.kind) {
    case Kind::Code:
        return kind.length;
    case Kind::Year:
        return 4;
    case Kind::WholeNumber:
        return int(QString::number(kind.max).size());
    default:
        return 0;
    }
}

// A line box's own "no limit".
constexpr int kNoLimit = 32767;

QLineEdit* lineEditOf(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->lineEdit();
    return nullptr;
}

// A paste is no key: the box's validator sees every change, and refuses one that brings in more
// characters the kind cannot hold than the box held before (a stored text the operator did not
// type is left for the check on leaving, so it can still be corrected key by key).
class KindValidator : public QValidator
{
public:
    KindValidator(const BoxKind* kind, QLineEdit* box, int boxLimit)
        : QValidator(box), m_kind(kind), m_box(box), m_boxLimit(boxLimit), m_last(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { m_last = t; });
    }

    State validate(QString& input, int&) const override
    {
        if (!wholePaste(input) || junk(*m_kind, input) > junk(*m_kind, m_last) ||
            excess(input) > qMax(0, excess(m_last))) {
            // The window's own setText is checked here too (and is never refused by a validator);
            // only the operator, editing or in the box, hears the refusal.
            if (m_box->isModified() || m_box->hasFocus())
                Dialogs::beep();
            return Invalid;
        }
        return Acceptable;
    }

private:
    // Digits past the most the kind holds (blanks at both ends aside): a box of digits takes a
    // paste with blanks round it whole, and refuses a digit too many instead of cutting it off.
    // Any other box refuses what is longer than it holds in the form it would be stored in: a
    // paste cut to fit would store another value (a swim time as a start time) or half a letter.
    int excess(const QString& text) const
    {
        if (digitsKind(m_kind->kind))
            return int(text.trimmed().size()) - digitLimit(*m_kind);
        if (m_boxLimit <= 0)
            return 0;
        return int(PlainText::form(text).size()) - m_boxLimit;
    }

    const BoxKind* m_kind;
    QLineEdit* m_box;
    int m_boxLimit;
    QString m_last;
};

// The paste rule alone, for a box that has no kind: its length, and no line end or tab inside.
class WholePasteValidator : public QValidator
{
public:
    WholePasteValidator(QLineEdit* box, int limit) : QValidator(box), m_box(box), m_limit(limit) {}

    State validate(QString& input, int&) const override
    {
        if (!wholePaste(input) || pasteTooLong(input, m_limit)) {
            if (m_box->isModified() || m_box->hasFocus())
                Dialogs::beep();
            return Invalid;
        }
        return Acceptable;
    }

private:
    QLineEdit* m_box;
    int m_limit;
};

class KindBinding : public QObject
{
public:
    KindBinding(QWidget* box, const BoxKind& kind) : QObject(box), m_box(box), m_kind(kind)
    {
        setObjectName(QStringLiteral("ValueKinds::KindBinding"));
    }

    const BoxKind& kind() const { return m_kind; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const int code = keyCodeOf(*static_cast<QKeyEvent*>(event));
            // Keys that type a character the kind cannot hold; Ctrl combinations (a paste) are
            // left to the box and its validator.
            if (code >= 32 && !m_kind.mayType(QChar(char16_t(code)))) {
                Dialogs::beep();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A box one of its window's field colours serves is checked by them, before the
            // window's own leaving rule.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !m_box->property("fieldColours").toBool())
                check(m_box, false);
        }
        return false;
    }

private:
    QWidget* m_box;
    BoxKind m_kind;
};

KindBinding* bindingOf(const QWidget* box)
{
    if (!box)
        return nullptr;
    return box->findChild<KindBinding*>(QStringLiteral("ValueKinds::KindBinding"), Qt::FindDirectChildrenOnly);
}

class ReporterHolder : public QObject
{
public:
    ReporterHolder(QWidget* window, Reporter r) : QObject(window), report(std::move(r))
    {
        setObjectName(QStringLiteral("ValueKinds::Reporter"));
    }
    Reporter report;
};

FieldColours* coloursOf(QWidget* box)
{
    for (QWidget* w = box; w; w = w->parentWidget())
        for (FieldColours* fc : w->findChildren<FieldColours*>(Qt::FindDirectChildrenOnly))
            if (fc->fields().contains(box))
                return fc;
    return nullptr;
}

void report(QWidget* box, const QString& text, bool moveFocus)
{
    for (QWidget* w = box; w; w = w->parentWidget())
        if (auto* h =
                w->findChild<ReporterHolder*>(QStringLiteral("ValueKinds::Reporter"), Qt::FindDirectChildrenOnly)) {
            h->report(box, text, moveFocus);
            return;
        }
    if (moveFocus)
        box->setFocus(Qt::OtherFocusReason);
    if (FieldColours* fc = coloursOf(box))
        fc->paintRed(box);
    Dialogs::beep();
}

// The box a focused widget belongs to: an editable list's own line box is the list.
QWidget* boxOf(QWidget* focused)
{
    if (auto* e = qobject_cast<QLineEdit*>(focused))
        if (auto* c = qobject_cast<QComboBox*>(e->parentWidget()); c && c->lineEdit() == e)
            return c;
    return focused;
}

} // namespace

bool wholePaste(QString& text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    // A tab inside (cells of a row) refuses the paste; blanks and tabs after the last character are
    // only blanks, which each box's own rule drops.
    const QString shown = text.trimmed();
    for (QChar c : text)
        if (c == u'\n' || c == u'\r')
            return false;
    return !shown.contains(u'\t');
}

bool pasteTooLong(const QString& text, int limit)
{
    return limit > 0 && text.size() > limit;
}

void holdPastesWhole(QLineEdit* box)
{
    // The box would cut a paste to its length before any check: it is judged whole instead.
    const int limit = box->maxLength() < kNoLimit ? box->maxLength() : 0;
    box->setMaxLength(kNoLimit);
    box->setValidator(new WholePasteValidator(box, limit));
}

void attach(QWidget* box, const BoxKind& kind)
{
    QLineEdit* edit = lineEditOf(box);
    Q_ASSERT(edit);
    if (!edit)
        return;
    delete bindingOf(box);
    auto* b = new KindBinding(box, kind);
    box->setProperty("valueKind", kind.kindName());
    if (kind.kind == Kind::Search)
        return;
    box->installEventFilter(b);
    // Digits are counted by the kind, and any text by the box's length in its stored form, never
    // cut by the box: the box would cut a paste before any check, and inside a character.
    const int boxLimit = edit->maxLength() < kNoLimit ? edit->maxLength() : 0;
    edit->setMaxLength(kNoLimit);
    edit->setValidator(new KindValidator(&b->kind(), edit, boxLimit));
    // A paste whose blanks the validator dropped is set again as a whole, which clears the box's
    // "modified" mark: what the operator edits is always his, so leaving and saving judge it.
    QObject::connect(edit, &QLineEdit::textEdited, b, [edit] { edit->setModified(true); });
    // A list's own completion ignores letter case and would turn "Élite" into a listed "élite"
    // while it is typed: two categories by the rule of event keys.
    if (auto* list = qobject_cast<QComboBox*>(box); list && kind.kind == Kind::Category && list->completer())
        list->completer()->setCaseSensitivity(Qt::CaseSensitive);
}

const BoxKind* kindOf(const QWidget* box)
{
    const KindBinding* b = bindingOf(box);
    return b ? &b->kind() : nullptr;
}

void setReporter(QWidget* window, Reporter r)
{
    delete window->findChild<ReporterHolder*>(QStringLiteral("ValueKinds::Reporter"), Qt::FindDirectChildrenOnly);
    new ReporterHolder(window, std::move(r));
}

void markLeft(QWidget* box)
{
    if (QLineEdit* edit = lineEditOf(box))
        edit->setModified(false);
}

bool check(QWidget* box, bool moveFocus)
{
    const KindBinding* b = bindingOf(box);
    if (!b || b->kind().kind == Kind::Search)
        return true;
    QLineEdit* edit = lineEditOf(box);
    // Only what the operator typed or pasted is judged; a box the window filled is as stored.
    if (!edit || !edit->isModified() || !box->isEnabled() || edit->isReadOnly())
        return true;
    const std::optional<QString> stored = b->kind().storedForm(edit->text());
    if (!stored) {
        report(box, message(b->kind().caption), moveFocus);
        return false;
    }
    if (*stored != edit->text())
        edit->setText(*stored);
    return true;
}

QString shownText(const QWidget* box)
{
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(box))
        return c->currentText();
    return QString();
}

QString searchText(const QWidget* box)
{
    return PlainText::form(shownText(box));
}

bool beforeSave(QWidget* window)
{
    if (QWidget* focused = QApplication::focusWidget();
        focused && (focused == window || window->isAncestorOf(focused))) {
        QWidget* box = boxOf(focused);
        // A box the operator did not change since it was last left, or since the window set it,
        // was left by its rule already (or holds what the window put there): its rule is not run
        // a second time. A line box tells by its own modified flag; another control by its text
        // when it got the focus.
        const QVariant atFocus = box->property(kTextAtFocus);
        const QLineEdit* edit = lineEditOf(box);
        const bool changed = edit ? edit->isModified() : !atFocus.isValid() || atFocus.toString() != shownText(box);
        FieldColours* fc = coloursOf(box);
        if (fc && changed)
            fc->leave(box);
        else
            check(box, false);
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!bindingOf(w) || !w->isEnabled() || !w->isVisibleTo(window))
            continue;
        if (!check(w, true))
            return false;
    }
    return true;
}

} // namespace ValueKinds
