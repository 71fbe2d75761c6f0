#pragma once
// The attachments of a transaction not saved yet, in an entry form: the
// pending files as tiles (open, remove) and an "add" tile while fewer than
// three. The form owns the list: every change goes to `onChanged`, and the
// form gives the field the new list back with setAttachments.
#include "features/transactions/models/local_attachment.h"
#include "ui/kit/desk_label.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>

class AttachmentErrorLine;
class TileWrap;

class AttachmentsField : public QWidget {
    Q_OBJECT
  public:
    using OnChanged = std::function<void(const QList<LocalAttachment>&)>;

    // `labelStyle`: the title's style; the form's label style by default.
    AttachmentsField(const QList<LocalAttachment>& attachments, OnChanged onChanged,
                     std::optional<DeskTextStyle> labelStyle = std::nullopt, QWidget* parent = nullptr);

    void setAttachments(const QList<LocalAttachment>& attachments);
    const QList<LocalAttachment>& attachments() const { return m_attachments; }
    TileWrap* tiles() const { return m_tiles; }
    QString errorText() const;

    // What the add tile starts: picking, then the new list to the form.
    QCoro::Task<void> add();
    // Opens the pending file at `index`: a photo in the viewer, a PDF outside.
    void open(int index);
    void remove(int index);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void rebuild();
    void setError(const QString& message);

    QList<LocalAttachment> m_attachments;
    OnChanged m_onChanged;
    DeskLabel* m_title;
    DeskLabel* m_hint;
    TileWrap* m_tiles;
    AttachmentErrorLine* m_error;
};
