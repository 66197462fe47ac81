#pragma once

// The photos of a refused upload, kept until they are sent again or the user
// drops them: one folder per upload inside the account's own folder of the
// application's data ("<datos>/cuentas/<cuenta>/fotos-sin-subir/<clave>"),
// each level only this user can enter (0700) and each file only this user
// can read (0600). Every name is the program's own: the account's id and a
// key made here, both checked before they become part of a path; the photos
// are "1.jpg", "2.jpg"… in order, their shot plans one per line in "planos".
// Nothing here outlives the run that kept it (its notice does not):
// `borrarTodas` clears what an earlier run left, never a folder whose key
// this run made, so it may run while uploads are already kept.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fotosSinSubir {

using Planos = QList<std::optional<QString>>;

struct Guardadas
{
    QList<QByteArray> jpegs;
    // Empty when the upload carried no plans.
    Planos planos;
};

// A new key for one upload's folder.
QString nuevaClave();
// Writes the photos (the folder is made anew); false when it could not.
bool guardar(const QString &cuenta, const QString &clave, const QList<QByteArray> &jpegs, const Planos &planos);
// What was kept; none when there is no such folder or it cannot be read whole.
std::optional<Guardadas> leer(const QString &cuenta, const QString &clave);
// The kept photos' files, in order (empty when none).
QStringList archivos(const QString &cuenta, const QString &clave);
void borrar(const QString &cuenta, const QString &clave);
// Every account's kept photos but this run's.
void borrarTodas();
// "<datos>/cuentas/<cuenta>/fotos-sin-subir"; "" for a name that is not one of the program's.
QString carpetaDe(const QString &cuenta);

} // namespace fotosSinSubir
