#include "ui/TypedCharacters.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A key that types text: printable characters, with no modifier that makes it a shortcut (AltGr
// reaches some platforms as Control and Alt together).
bool types(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return false;
    const Qt::KeyboardModifiers shortcut =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return shortcut == Qt::NoModifier || shortcut == (Qt::ControlModifier | Qt::AltModifier);
}

class CharacterFilter : public QObject
{
public:
    CharacterFilter(QLineEdit *box, QString (*keep)(const QString &))
        : QObject(box), m_box(box), m_keep(keep), m_before(box->text())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { m_before = m_box->text(); });
        connect(box, &QLineEdit::textEdited, this, &CharacterFilter::filterInserted);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || m_box->isReadOnly())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!types(key))
            return false;
        const QString kept = m_keep(key->text());
        if (kept == key->text())
            return false;
        // What is kept is typed in the dropped key's place, so Undo treats it as typing.
        if (!kept.isEmpty()) {
            QKeyEvent retyped(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, kept);
            QCoreApplication::sendEvent(m_box, &retyped);
        }
        return true;
    }

private:
    // Text that arrived another way (a paste, a drop): the part between what stayed at either end is
    // what the user put in. The box's own undo step for it is taken back and the kept characters
    // inserted instead, so Undo still takes back the paste alone.
    void filterInserted(const QString &now)
    {
        if (m_replacing)
            return;
        qsizetype head = 0;
        const qsizetype shorter = qMin(now.size(), m_before.size());
        while (head < shorter && now[head] == m_before[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && now[now.size() - 1 - tail] == m_before[m_before.size() - 1 - tail])
            ++tail;
        const QString arriving = now.mid(head, now.size() - head - tail);
        const QString kept = m_keep(arriving);
        if (kept == arriving)
            return;
        const QString before = m_before;
        m_replacing = true;
        m_box->undo();
        if (m_box->text() == before) {
            m_box->insert(kept);
        } else {
            // The undo step held more than this change: the text is put right instead.
            m_box->redo();
            m_box->setText(now.left(head) + kept + now.right(tail));
            m_box->setCursorPosition(int(head + kept.size()));
        }
        m_replacing = false;
    }

    QLineEdit *m_box;
    QString (*m_keep)(const QString &);
    QString m_before;
    bool m_replacing = false;
};

} // namespace

void filterTypedCharacters(QLineEdit *box, QString (*keep)(const QString &arriving))
{
    new CharacterFilter(box, keep);
}
