#pragma once
// The guided setup's sheets, each opened over the window with showZelkSheet
// and answering when it closes (nothing when dismissed). They never change the
// wizard themselves: the calling step hands the answer to the controller.
#include "features/guided_setup/models/setup_entry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

class QWidget;

// A wallet type's name of at least 2 characters, trimmed.
QCoro::Task<std::optional<QString>> showCustomTypeSheet(QPointer<QWidget> context, QString initialText);
// One of `categories`, found with a search field.
QCoro::Task<std::optional<WalletCategory>>
showCategoryPickerSheet(QPointer<QWidget> context, QList<WalletCategory> categories, QString title);

struct EntryEdit {
    QString amountText;
    QString devise;
    QString name;
};
// A planned wallet's name, opening balance and currency.
QCoro::Task<std::optional<EntryEdit>> showEntryEditSheet(QPointer<QWidget> context, QStringList devises,
                                                         SetupEntry entry);
// One of `devises`; `current` is marked.
QCoro::Task<std::optional<QString>> showDeviseSheet(QPointer<QWidget> context, QStringList devises,
                                                    QString current);
