#pragma once

#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class TextOrNumber;

// "Configurazione Orvex": the birth-year bounds of the categories for each sex, the default
// minutes per heat of a new meet and the expected percentage of absentees. Salva writes the
// settings file; Annulla (or Escape, or the window's close) leaves it writing nothing.
class frmConfigurazione : public QWidget
{
    Q_OBJECT
public:
    static frmConfigurazione& instance();

    // Opening steps: the boxes from the settings, the derived boxes, the durations.
    void apri();

    void cmdSalva_Click();
    void cmdAnnulla_Click();

    // One editable bound box with the value it stands for.
    struct Bound
    {
        QLineEdit* box;
        TextOrNumber* value;
    };
    // The 20 editable bound boxes, row by row: Maschi from, to, Femmine from, to.
    const QVector<Bound>& bounds() const { return m_bounds; }
    QLineEdit* box(const QString& name) const;

    QLineEdit* txtPaM = nullptr;
    QLineEdit* txtPaF = nullptr;
    QLineEdit* txtSdaM = nullptr;
    QLineEdit* txtSdaF = nullptr;
    std::array<QComboBox*, 9> cboDurata{};
    QLineEdit* txtAssenti = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmConfigurazione();
    void build();
    void derive();

    QVector<Bound> m_bounds;
};
