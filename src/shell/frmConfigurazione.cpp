/*
 * Edits the category birth-year bounds, the default heat durations and the absentee percentage,
 * all held in program-wide globals. build lays out twenty editable year boxes, each paired in
 * m_bounds with the global it stands for. It also lays out four disabled boxes, whose values
 * derive works out from other boxes. apri copies the globals into the boxes; Salva checks every
 * box, writes the boxes back into the globals and then has Startup::salvaIni write the settings
 * file. Annulla and the window's close only hide the window, so the globals keep their values.
 */
#include "shell/frmConfigurazione.h"
#include "shell/ValueKinds.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "shell/Durations.h"
#include "shell/Globals.h"
#include "shell/KeyPreview.h"
#include "shell/Startup.h"
#include "shell/ValueKinds.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One row of the bounds grid. Its values follow the column order daM, aM, daF, aF, which build's
// suffixes and the caption loop assume.
struct CategoryRow
{
    const char* label;
    const char* key;
    TextOrNumber* values[4]; // Maschi da, a; Femmine da, a
};

// Built anew on each call. Its order fixes the order of m_bounds, and the caption loop relies on
// that by indexing this list with i / 4.
QVector<CategoryRow> categoryRows()
{
    return {{"Esordienti B", "ESB", {&annoESBdaM, &annoESBaM, &annoESBdaF, &annoESBaF}},
            {"Esordienti A", "ESA", {&annoESAdaM, &annoESAaM, &annoESAdaF, &annoESAaF}},
            {"Ragazzi", "R", {&annoRdaM, &annoRaM, &annoRdaF, &annoRaF}},
            {"Juniores", "J", {&annoJdaM, &annoJaM, &annoJdaF, &annoJaF}},
            {"Cadetti", "C", {&annoCdaM, &annoCaM, &annoCdaF, &annoCaF}}};
}

// A box's number: empty counts as no value (0); text that is no number has none.
std::optional<double> boxNumber(const QLineEdit* box)
{
    // A box holding only blanks gives 0, so a bound left empty passes Salva's check and is stored
    // as 0.
    if (box->text().trimmed().isEmpty())
        return 0.0;
    return Numbers::readTyped(box->text());
}

// The source box's number moved by a count of years: "2012" shifted by 1 gives "2013". An empty
// source, or one that holds no number, gives empty text.
QString shifted(const QLineEdit* source, int by)
{
    if (source->text().trimmed().isEmpty())
        return QString();
    const auto v = Numbers::readTyped(source->text());
    return v ? Numbers::plainText(*v + by) : QString();
}

} // namespace

frmConfigurazione& frmConfigurazione::instance()
{
    static frmConfigurazione* w = new frmConfigurazione();
    return *w;
}

frmConfigurazione::frmConfigurazione()
{
    setObjectName(QStringLiteral("frmConfigurazione"));
    setWindowTitle(QStringLiteral("Configurazione Orvex"));
    // No close box: Salva or Annulla.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build();
    // Enter moves on as Tab.
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        KeyPreview::sendTab(this);
        return true;
    });
    connect(cmdSalva, &QPushButton::clicked, this, &frmConfigurazione::cmdSalva_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmConfigurazione::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
}

void frmConfigurazione::build()
{
    auto* lay = new QVBoxLayout(this);
    auto* cat = new QGroupBox(QStringLiteral("Categorie"), this);
    cat->setObjectName(QStringLiteral("fraCategorie"));
    auto* grid = new QGridLayout(cat);
    QFont bold = font();
    bold.setBold(true);
    auto heading = [&](const QString& text, int col) {
        auto* l = new QLabel(text, cat);
        l->setFont(bold);
        l->setAlignment(Qt::AlignCenter);
        // Each heading spans the da and a columns of its sex: Maschi takes columns 1 and 2,
        // Femmine 3 and 4.
        grid->addWidget(l, 0, col, 1, 2);
        auto* sub = new QLabel(QStringLiteral("da        a"), cat);
        sub->setAlignment(Qt::AlignCenter);
        grid->addWidget(sub, 1, col, 1, 2);
    };
    heading(QStringLiteral("Maschi"), 1);
    heading(QStringLiteral("Femmine"), 3);
    auto yearBox = [&](const QString& name, bool editable) {
        auto* e = new QLineEdit(cat);
        e->setObjectName(name);
        e->setMaxLength(4);
        e->setFixedWidth(64);
        e->setAlignment(Qt::AlignRight);
        // Boxes made with editable false are the derived ones, which are shown but never typed
        // into.
        e->setEnabled(editable);
        return e;
    };
    auto rowLabel = [&](const char* text, int row) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), cat), row, 0);
    };
    auto fixedLabel = [&](const char* text, int row, int col) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), cat), row, col, Qt::AlignCenter);
    };

    // Rows 0 and 1 hold the headings. Propaganda is row 2, the five categories are rows 3 to 7 and
    // Seniores is row 8.
    int row = 2;
    rowLabel("Propaganda", row);
    fixedLabel("fino al", row, 1);
    txtPaM = yearBox(QStringLiteral("txtPaM"), false);
    grid->addWidget(txtPaM, row, 2);
    fixedLabel("fino al", row, 3);
    txtPaF = yearBox(QStringLiteral("txtPaF"), false);
    grid->addWidget(txtPaF, row, 4);
    ++row;
    const char* const suffixes[4] = {"daM", "aM", "daF", "aF"};
    for (const CategoryRow& c : categoryRows()) {
        rowLabel(c.label, row);
        for (int i = 0; i < 4; ++i) {
            QLineEdit* e =
                yearBox(QStringLiteral("txt") + QString::fromUtf8(c.key) + QString::fromUtf8(suffixes[i]), true);
            grid->addWidget(e, row, i + 1);
            // Appended category by category, four to a row, giving the 20 entries that apri, Salva
            // and the caption loop walk.
            m_bounds.append(Bound{e, c.values[i]});
        }
        ++row;
    }
    rowLabel("Seniores", row);
    txtSdaM = yearBox(QStringLiteral("txtSdaM"), false);
    grid->addWidget(txtSdaM, row, 1);
    fixedLabel("e precedenti", row, 2);
    txtSdaF = yearBox(QStringLiteral("txtSdaF"), false);
    grid->addWidget(txtSdaF, row, 3);
    fixedLabel("e precedenti", row, 4);
    lay->addWidget(cat);

    QGroupBox* durations = Durations::buildFrame(this, cboDurata);
    // The absentee line goes into row 5 of the grid buildFrame made, across four columns.
    auto* dgrid = static_cast<QGridLayout*>(durations->layout());
    txtAssenti = new QLineEdit(durations);
    txtAssenti->setObjectName(QStringLiteral("txtAssenti"));
    txtAssenti->setMaxLength(4);
    txtAssenti->setFixedWidth(64);
    txtAssenti->setAlignment(Qt::AlignRight);
    auto* assenti = new QLabel(QStringLiteral("Assenti                 %"), durations);
    assenti->setBuddy(txtAssenti);
    auto* assentiRow = new QHBoxLayout;
    assentiRow->addWidget(assenti);
    assentiRow->addWidget(txtAssenti);
    assentiRow->addStretch();
    dgrid->addLayout(assentiRow, 5, 0, 1, 4);
    lay->addWidget(durations);

    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSalva);
    buttons->addWidget(cmdAnnulla);
    lay->addLayout(buttons);
    // The window takes the size its contents need and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // A bound is a birth year no later than this year; the absentee share a whole per cent. A box
    // the operator leaves as it was shown keeps its stored value.
    const int thisYear = QDate::currentDate().year();
    for (int i = 0; i < m_bounds.size(); ++i) {
        // The caption names the box in messages. For index 6 the row is 6 / 4 = 1 (Esordienti A),
        // 6 % 4 = 2 gives Femmine and 6 % 2 = 0 gives da, so the caption is "Esordienti A Femmine
        // da".
        const QString caption = QString::fromUtf8(categoryRows()[i / 4].label) +
                                (i % 4 < 2 ? QStringLiteral(" Maschi") : QStringLiteral(" Femmine")) +
                                (i % 2 == 0 ? QStringLiteral(" da") : QStringLiteral(" a"));
        ValueKinds::attach(m_bounds[i].box, ValueKinds::BoxKind::year(caption, 1900, thisYear));
    }
    ValueKinds::BoxKind share = ValueKinds::BoxKind::share(QStringLiteral("Assenti %"));
    share.required = false; // an empty box leaves the share without a value
    ValueKinds::attach(txtAssenti, share);
    // The bounds worked out from the others, shown only: years as well.
    for (QLineEdit* shown : {txtPaM, txtPaF, txtSdaM, txtSdaF})
        ValueKinds::attach(shown, ValueKinds::BoxKind::year(shown->objectName()));
    // A report that does not move the focus only beeps. One that does selects the box's text and
    // shows the message in a box.
    ValueKinds::setReporter(this, [](QWidget* box, const QString& message, bool moveFocus) {
        if (!moveFocus) {
            Dialogs::beep();
            return;
        }
        box->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
        Dialogs::msgBox(message, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    });

    // The derived boxes follow their source boxes, so what Salva stores is what is shown.
    for (QLineEdit* source : {box(QStringLiteral("txtESBaM")), box(QStringLiteral("txtESBaF")),
                              box(QStringLiteral("txtCdaM")), box(QStringLiteral("txtCdaF"))})
        connect(source, &QLineEdit::textChanged, this, [this] { derive(); });
}

QLineEdit* frmConfigurazione::box(const QString& name) const
{
    for (const Bound& b : m_bounds)
        if (b.box->objectName() == name)
            return b.box;
    return nullptr;
}

void frmConfigurazione::derive()
{
    // Propaganda ends the year after the last Esordienti B year, and Seniores start the year
    // before the first Cadetti year. For example, Cadetti from 2010 gives Seniores from 2009.
    txtPaM->setText(shifted(box(QStringLiteral("txtESBaM")), 1));
    txtPaF->setText(shifted(box(QStringLiteral("txtESBaF")), 1));
    txtSdaM->setText(shifted(box(QStringLiteral("txtCdaM")), -1));
    txtSdaF->setText(shifted(box(QStringLiteral("txtCdaF")), -1));
}

void frmConfigurazione::apri()
{
    for (const Bound& b : m_bounds)
        b.box->setText(b.value->toText());
    derive();
    const auto defaults = Durations::defaults();
    for (int i = 0; i < Durations::kCount; ++i)
        Durations::show(cboDurata[i], *defaults[i]);
    txtAssenti->setText(percentualeAssenti.toText());
    // The focus goes to the first bound, Esordienti B Maschi da.
    m_bounds.first().box->setFocus(Qt::OtherFocusReason);
}

void frmConfigurazione::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // The settings file holds numbers on these lines: a box that holds no number is named.
    QVector<QLineEdit*> checked;
    for (const Bound& b : m_bounds)
        checked << b.box;
    checked << txtAssenti;
    // Only the first box without a number is reported, and nothing is stored until every box
    // passes.
    for (QLineEdit* e : checked)
        if (!boxNumber(e)) {
            e->setFocus(Qt::OtherFocusReason);
            e->selectAll();
            Dialogs::msgBox(QStringLiteral("Inserire un numero"), Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
            return;
        }

    for (const Bound& b : m_bounds)
        *b.value = TextOrNumber(*boxNumber(b.box));
    // The Seniores bounds are stored from the derived boxes; a derived box left empty stores 0.
    annoSdaM = Numbers::toInt16(boxNumber(txtSdaM).value_or(0));
    annoSdaF = Numbers::toInt16(boxNumber(txtSdaF).value_or(0));
    const auto defaults = Durations::defaults();
    for (int i = 0; i < Durations::kCount; ++i)
        *defaults[i] = TextOrNumber(Durations::valueOfItem(cboDurata[i]->currentText()).value_or(0));
    // An empty absentee box leaves the percentage without a value.
    percentualeAssenti =
        txtAssenti->text().trimmed().isEmpty() ? TextOrNumber(QString()) : TextOrNumber(*boxNumber(txtAssenti));
    // Called only after every global above holds its new value.
    Startup::salvaIni();
    hide();
}

void frmConfigurazione::cmdAnnulla_Click()
{
    hide();
}

void frmConfigurazione::closeEvent(QCloseEvent* e)
{
    // The window manager's close (Alt+F4) is "Annulla": nothing is written.
    e->ignore();
    // Annulla only hides the window, so the single instance survives for the next apri.
    cmdAnnulla_Click();
}
