#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QQuickItem>

// What screen readers and automation (AT-SPI) see of every window of the
// program, where Qt Quick's own view falls short. `instalarAccesibilidad`
// puts it in place once, before Qt Quick's (the last factory installed is
// asked first):
// - A password field (echo mode Password or PasswordEchoOnEdit) is seen
//   through `ClaveAccesible`: Qt Quick's view of a text field hands its real
//   text to any client that asks, and every change of it with the change
//   event, whatever its echo mode. A field whose echo mode changes is seen
//   afresh.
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
