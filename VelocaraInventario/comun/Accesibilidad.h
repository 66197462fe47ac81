#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QQuickItem>

#include <memory>

// What screen readers and automation (AT-SPI) see of every window of the
// program, where Qt Quick's own view falls short. `instalarAccesibilidad`
// puts it in place once, before Qt Quick's (the last factory installed is
// asked first):
// - A password field (echo mode Password or PasswordEchoOnEdit) is seen
//   through `ClaveAccesible`: Qt Quick's view of a text field hands its real
//   text to any client that asks, and every change of it with the change
//   event, whatever its echo mode. A field whose echo mode changes is seen
//   afresh.
// - Every other item is seen through Qt Quick's own view of it
//   (`EstadoAccesible`), save that a disabled item says so: Qt Quick's view
//   reports every control enabled, even one drawn grey that a click leaves
//   as it is.
// - A dialog is named after its title, and keeps that name when the title
//   changes: Qt Quick leaves a dialog nameless when the desktop's
//   accessibility comes on after the dialog was made. A popup with no title
//   (a sheet, a viewer, the calendar) is named after its own
//   `property string nombreAccesible`.
void instalarAccesibilidad();

// A password field as accessibility sees it: an editable text with its name
// (the label shown beside or above it, else `Accessible.name`, else its
// placeholder) and its state, and no text at all.
class ClaveAccesible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit ClaveAccesible(QQuickItem *campo);

    // Whether `objeto` is a text field whose echo mode hides what is typed.
    static bool ocultaSuTexto(const QObject *objeto);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text tipo) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType tipo) override;

    QStringList actionNames() const override;
    void doAction(const QString &accion) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QQuickItem> m_campo;
};

// Qt Quick's own view of an item (`propia`), as it is, but for its state:
// disabled while the item is not enabled (itself or a parent), and each
// change of that told to the clients.
class EstadoAccesible : public QAccessibleInterface
{
public:
    EstadoAccesible(QQuickItem *item, QAccessibleInterface *propia);
    ~EstadoAccesible() override;

    bool isValid() const override { return m_item && m_propia->isValid(); }
    QObject *object() const override { return m_item; }
    QWindow *window() const override { return m_propia->window(); }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        return m_propia->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_propia->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_propia->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_propia->parent(); }
    QAccessibleInterface *child(int indice) const override { return m_propia->child(indice); }
    int childCount() const override { return m_propia->childCount(); }
    int indexOfChild(const QAccessibleInterface *hijo) const override { return m_propia->indexOfChild(hijo); }
    QString text(QAccessible::Text tipo) const override { return m_propia->text(tipo); }
    void setText(QAccessible::Text tipo, const QString &texto) override { m_propia->setText(tipo, texto); }
    QRect rect() const override { return m_propia->rect(); }
    QAccessible::Role role() const override { return m_propia->role(); }
    QAccessible::State state() const override;
    QColor foregroundColor() const override { return m_propia->foregroundColor(); }
    QColor backgroundColor() const override { return m_propia->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType tipo) override { return m_propia->interface_cast(tipo); }

private:
    QPointer<QQuickItem> m_item;
    QAccessibleInterface *m_propia;
    QAccessible::Id m_idPropia;
    std::unique_ptr<QObject> m_vigia;
};
