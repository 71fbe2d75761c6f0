#pragma once
// The amount field of the cash, amounts and savings steps: a field box with
// the typed opening balance (only digits, spaces, "." and ","; grouped by
// three as it is typed) and a currency chip that opens the currency sheet.
// The field keeps its own text once built.
#include "features/guided_setup/widgets/setup_surface.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class DeviseChip;
class QLineEdit;

class SetupAmountField : public SetupSurface {
    Q_OBJECT
  public:
    struct Spec {
        QString initialText = {};
        QString devise = {};
        QStringList devises = {};
        std::function<void(const QString&)> onChanged = {};
        std::function<void(const QString&)> onDeviseChanged = {};
        bool large = false;
        bool enabled = true;
        bool lastField = true; // Enter: the page's main action, else the next field
    };
    explicit SetupAmountField(Spec spec, QWidget* parent = nullptr);

    void setDevise(const QString& devise);
    void setDevises(const QStringList& devises) { m_spec.devises = devises; }
    void setFieldEnabled(bool enabled);
    QLineEdit* edit() const { return m_edit; }
    DeviseChip* chip() const { return m_chip; }

  private:
    void edited(const QString& text);
    void pickDevise();

    Spec m_spec;
    QLineEdit* m_edit;
    DeviseChip* m_chip;
};
