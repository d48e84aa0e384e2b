// The relay tab of the entry window.
#include "entries/EntryQueries.h"
#include "entries/frmIscrizioneAtleti.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "shell/deOrvex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

QWidget* frmIscrizioneAtleti::buildRelayTab()
{
    auto* tab = new QWidget(this);
    grdIscrizioniStaf = new QTableView(tab);
    grdIscrizioniStaf->setObjectName(QStringLiteral("grdIscrizioniStaf"));
    m_modelStaf = new RecordsetModel(this);
    m_modelStaf->setColumns({{QStringLiteral("CodSoc"), QStringLiteral("Cod. Società"), {}},
                             {QStringLiteral("Societa"), QStringLiteral("Società"), {}},
                             {QStringLiteral("ProgrStaf"), QStringLiteral("N."), {}},
                             {QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
                             {QStringLiteral("SessoGara"), QString(), {}},
                             {QStringLiteral("CategoriaGara"), QStringLiteral("Cat. Gara"), {}},
                             {QStringLiteral("AnnoGara"), QString(), {}},
                             {QStringLiteral("LivelloGara"), QStringLiteral("Livello"), {}},
                             {QStringLiteral("TempoIscrizioneForm"), QStringLiteral("Tempo"), {}},
                             {QStringLiteral("BatteriaForm"), QStringLiteral("Batt."), {}},
                             {QStringLiteral("CorsiaForm"), QStringLiteral("Corsia"), {}}});
    m_modelStaf->setRecordset(&m_listaStaf);
    grdIscrizioniStaf->setModel(m_modelStaf);
    grdIscrizioniStaf->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIscrizioniStaf->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIscrizioniStaf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIscrizioniStaf->verticalHeader()->setDefaultSectionSize(20);
    connect(grdIscrizioniStaf->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (m_syncingGrid || !cur.isValid() || statoEdit() != QLatin1String("LEGGO") ||
                    cur.row() == m_listaStaf.position())
                    return;
                m_listaStaf.setPosition(cur.row());
                aggiornaPosizioneStaf();
            });
    chkSenzaRisultatoStaf = new QCheckBox(QStringLiteral("Visualizza solo gare senza risultato"), tab);
    chkSenzaRisultatoStaf->setObjectName(QStringLiteral("chkSenzaRisultatoStaf"));
    connect(chkSenzaRisultatoStaf, &QCheckBox::clicked, this, [this] { chkSenzaRisultatoStaf_Click(); });
    auto* lay = new QVBoxLayout(tab);
    lay->addWidget(chkSenzaRisultatoStaf);
    lay->addWidget(grdIscrizioniStaf, 1);
    return tab;
}

void frmIscrizioneAtleti::caricaSocietaStaf() {}

void frmIscrizioneAtleti::aggiornaElencoStaf()
{
    QStringList where{QStringLiteral("Iscrizioni.FlagStaffetta = 'S'")};
    QVariantList params;
    if (cboFiltroSocieta->currentIndex() > 0) {
        where.append(QStringLiteral("Societa.Societa = ?"));
        params.append(cboFiltroSocieta->currentText());
    }
    if (chkSenzaRisultatoStaf->isChecked())
        where.append(
            QStringLiteral("(Iscrizioni.TempoConseguito = '99.99.99' OR Iscrizioni.TempoConseguito IS NULL)"));
    m_listaStaf.open(EntryQueries::relayList() + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) +
                         QStringLiteral(" ORDER BY ") + ordinamentoStaf,
                     params);
    if (m_listaStaf.recordCount() > 0) {
        m_listaStaf.moveLast();
        m_listaStaf.moveFirst();
    }
}

void frmIscrizioneAtleti::aggiornaPosizioneStaf()
{
    if (statoEdit() == QLatin1String("NUOVO"))
        return;
    impostaCampiStaf();
    if (m_listaStaf.recordCount() > 0 && tabIscrizioni->currentIndex() == 1)
        sbStato->setPanel(1, QStringLiteral("Iscrizione ") + QString::number(m_listaStaf.absolutePosition()) +
                                 QStringLiteral(" di ") + QString::number(m_listaStaf.recordCount()));
    m_syncingGrid = true;
    if (m_listaStaf.hasCurrent())
        grdIscrizioniStaf->selectionModel()->setCurrentIndex(
            m_modelStaf->index(m_listaStaf.position(), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        grdIscrizioniStaf->selectionModel()->clear();
    m_syncingGrid = false;
}

void frmIscrizioneAtleti::svuotaCampiStaf() {}

void frmIscrizioneAtleti::bloccaCampiStaf(bool) {}

void frmIscrizioneAtleti::impostaCampiStaf() {}

void frmIscrizioneAtleti::chkSenzaRisultatoStaf_Click()
{
    if (statoEdit() != QLatin1String("LEGGO"))
        return;
    aggiornaElencoStaf();
    aggiornaPosizioneStaf();
    impostaBottoni();
}
