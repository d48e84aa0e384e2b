// The layouts of the race cards: one card per entry in the detail band, two cards to a page.

#include "platform/TextCase.h"
#include "startlists/EntryPrints.h"

namespace EntryPrints {

namespace {

// Drawn 14 by 14 at the top-left corner of every card.
const QString kPicture = QStringLiteral(":/data/cartellino.png");

// A caption over its value: a small label and, below it, a bound field or a fixed text.
void captioned(ReportBand& b, const QString& caption, const QStringList& fields, const QRectF& r)
{
    // The caption is 3.5 high and the value fills the rest of the rectangle: an 8.5-high box gives
    // a 5-high value at y + 3.5. An empty field list prints the caption alone.
    b.items << ReportItem::label(QString(), caption, {r.x(), r.y(), r.width(), 3.5}, 6);
    if (!fields.isEmpty())
        b.items << ReportItem::field(fields, {r.x(), r.y() + 3.5, r.width(), r.height() - 3.5}, 9, true);
}

// The heading every card starts with: the meet (set by the print), the running order, the sex.
void heading(ReportBand& b, const MeetHeading& h)
{
    // Each tuple holds a label name, a caption, a value, an x position and a width. The values
    // come from the MeetHeading, so every card of one print shows the same meet.
    b.items << ReportItem::picture(kPicture, {0, 0, 14, 14});
    const QVector<std::tuple<QString, QString, QString, qreal, qreal>> meet = {
        {QStringLiteral("lblCodiceManifestazione"), QStringLiteral("Codice Manifestazione"), h.codice, 16, 30},
        {QStringLiteral("lblManifestazione"), QStringLiteral("Manifestazione"), TextCase::capitals(h.nome), 48, 80},
        {QStringLiteral("lblData"), QStringLiteral("Data"), h.data, 130, 18},
        {QStringLiteral("lblLocalita"), QStringLiteral("Località"), h.luogo, 150, 25},
    };
    for (const auto& [name, caption, value, x, w] : meet) {
        b.items << ReportItem::label(QString(), caption, {x, 0, w, 3.5}, 6)
                << ReportItem::label(name, value, {x, 3.5, w, 5}, 9, true);
    }
    b.items << ReportItem::label(QString(), QStringLiteral("Vasca"), {16, 9, 15, 3.5}, 6)
            << ReportItem::label(QStringLiteral("lblVasca"), h.vasca, {16, 12.5, 15, 5}, 9, true);
    captioned(b, QStringLiteral("Progr."), {QStringLiteral("Progr")}, {48, 9, 20, 8.5});
    ReportItem sex = ReportItem::field({QStringLiteral("SessoGara")}, {178, 0, 12, 8}, 14, true);
    sex.alignment = Qt::AlignRight | Qt::AlignTop;
    // The rule at 18.5 closes the heading, and the body rows below start at 21.
    b.items << sex << ReportItem::rule({0, 18.5, 190, 0});
}

// A relay card gets an empty arrival box here, because its entry time is printed further down
// under the legs.
void eventAndStart(ReportBand& b, qreal y, bool relay)
{
    captioned(b, QStringLiteral("Gara"),
              {QStringLiteral("Gara"), QStringLiteral("SessoGara"), QStringLiteral("AnnoGara")}, {0, y, 60, 8.5});
    b.items << ReportItem::field({QStringLiteral("CategoriaGara"), QStringLiteral("LivelloGara")}, {0, y + 8.5, 60, 5},
                                 8);
    captioned(b, QStringLiteral("Serie o Batteria "), {QStringLiteral("BatteriaForm")}, {64, y, 26, 8.5});
    captioned(b, QStringLiteral("Corsia"), {QStringLiteral("CorsiaForm")}, {92, y, 18, 8.5});
    if (relay)
        b.items << ReportItem::box(QStringLiteral("Ordine di arrivo"), {112, y, 30, 10});
    else
        captioned(b, QStringLiteral("Tempo di iscrizione"), {QStringLiteral("TempoIscrizioneForm")}, {112, y, 30, 8.5});
}

// The caption is 4 high and each length gets a 6.5-high box. The 16 lengths up to 1500 start at y
// = 21 and end at 21 + 4 + 16 × 6.5 = 129, inside the 136 of the detail band.
void splits(ReportBand& b, const QStringList& lengths, qreal x, qreal y)
{
    b.items << ReportItem::label(QString(), QStringLiteral("Passaggi"), {x, y, 40, 4}, 7, true);
    for (int i = 0; i < lengths.size(); ++i)
        b.items << ReportItem::box(lengths[i], {x, y + 4 + i * 6.5, 40, 6.5});
}

void notes(ReportBand& b, qreal y)
{
    b.items << ReportItem::box(QStringLiteral("Annotazioni"), {0, y, 90, 14})
            << ReportItem::box(QStringLiteral("Firma Giudice Arbitro"), {94, y, 50, 14});
}

// Always starts with 50 and then adds each hundred up to last: 250 gives 50, 100 and 200, and
// anything under 100 gives only 50.
QStringList lengthsUpTo(int last)
{
    QStringList out = {QStringLiteral("50")};
    for (int m = 100; m <= last; m += 100)
        out << QString::number(m);
    return out;
}

BandedReport card(const MeetHeading& h)
{
    BandedReport r;
    r.caption = QStringLiteral("Cartellini Gara");
    r.fontFamily = QStringLiteral("Arial");
    // Both layouts fill this 136-high detail band, and their notes boxes at 106 end at 120.
    r.detail.height = 136;
    heading(r.detail, h);
    return r;
}

} // namespace

BandedReport rptCartelliniGara(const MeetHeading& h)
{
    BandedReport r = card(h);
    ReportBand& b = r.detail;
    captioned(b, QStringLiteral("Tessera N."), {QStringLiteral("CodAtl")}, {0, 21, 25, 8.5});
    captioned(b, QStringLiteral("Cognome e nome"), {QStringLiteral("Cognome"), QStringLiteral("Nome")},
              {27, 21, 90, 8.5});
    captioned(b, QStringLiteral("Anno "), {QStringLiteral("Anno")}, {120, 21, 20, 8.5});
    captioned(b, QStringLiteral("Codice Società"), {QStringLiteral("CodSoc")}, {0, 32, 25, 8.5});
    captioned(b, QStringLiteral("Società"), {QStringLiteral("Societa")}, {27, 32, 90, 8.5});
    captioned(b, QStringLiteral("Categoria"), {QStringLiteral("Categoria")}, {120, 32, 25, 8.5});
    eventAndStart(b, 43, false);
    b.items << ReportItem::box(QStringLiteral("Ordine di arrivo"), {0, 60, 40, 10})
            << ReportItem::box(QStringLiteral("Tempo"), {44, 60, 50, 10});
    qreal y = 73;
    // Each round takes 4 for its caption and 9 for its boxes, plus a gap of 2. The two rounds sit
    // at 73 and 88, clear of the notes at 106.
    for (const QString& round : {QStringLiteral("Semifinale/Spareggio"), QStringLiteral("Finale")}) {
        b.items << ReportItem::label(QString(), round, {0, y, 60, 4}, 7, true)
                << ReportItem::box(QStringLiteral("Corsia"), {0, y + 4, 20, 9})
                << ReportItem::box(QStringLiteral("Ordine di arrivo"), {22, y + 4, 34, 9})
                << ReportItem::box(QStringLiteral("Tempo"), {58, y + 4, 46, 9});
        y += 15;
    }
    notes(b, 106);
    splits(b, lengthsUpTo(1500), 150, 21);
    return r;
}

BandedReport rptCartelliniGaraStaf(const MeetHeading& h)
{
    BandedReport r = card(h);
    ReportBand& b = r.detail;
    captioned(b, QStringLiteral("Codice Società"), {QStringLiteral("CodSoc")}, {0, 21, 25, 8.5});
    captioned(b, QStringLiteral("Società"), {QStringLiteral("Societa")}, {27, 21, 90, 8.5});
    captioned(b, QStringLiteral("Categoria"), {QStringLiteral("Categoria")}, {120, 21, 25, 8.5});
    eventAndStart(b, 32, true);
    const QStringList codes = {QStringLiteral("CodAtl"), QStringLiteral("CodAtl1"), QStringLiteral("CodAtl2"),
                               QStringLiteral("CodAtl3")};
    // The legs sit at 50, 60, 70 and 80, so the 8.5-high boxes of the last leg end at 88.5, above
    // the entry time at 91.
    for (int leg = 0; leg < 4; ++leg) {
        const qreal y = 50 + leg * 10;
        captioned(b, QStringLiteral("Tessera N."), {codes[leg]}, {0, y, 25, 8.5});
        // The name fields are numbered Staff1 to Staff4, while the code fields run CodAtl,
        // CodAtl1, CodAtl2 and CodAtl3.
        captioned(b, QStringLiteral("Cognome e nome"), {QStringLiteral("Staff%1").arg(leg + 1)}, {27, y, 70, 8.5});
        b.items << ReportItem::box(QStringLiteral("Anno "), {99, y, 18, 8.5})
                << ReportItem::box(QStringLiteral("Tempo"), {119, y, 25, 8.5});
    }
    captioned(b, QStringLiteral("Tempo Iscrizione"), {QStringLiteral("TempoIscrizioneForm")}, {0, 91, 40, 8.5});
    b.items << ReportItem::box(QStringLiteral("Tempo Conseguito"), {44, 91, 40, 10});
    notes(b, 106);
    splits(b, lengthsUpTo(800), 150, 21);
    return r;
}

} // namespace EntryPrints
