#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// What leaving a form without saving drops, said in the words of the
// question that asks first ("Lo que escribiste y las fotos de este
// formulario se pierden."), read from the controls the form is made of: its
// text fields and areas, its photo groups and its signature fields (the two
// last declare `loQueGuarda`: "fotos" or "firma").
class LoQueSePierde : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static QString texto(const QQuickItem *formulario);
    Q_INVOKABLE QString de(QQuickItem *formulario) const { return texto(formulario); }
};

} // namespace Varteko
