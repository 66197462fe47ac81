#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What leaving a form drops, in the words of the question that asks first:
// each piece of input not saved is a phrase of its own ("lo que escribiste",
// "las fotos que agregaste"), and the question is one sentence of the pieces
// that actually differ from what was saved ("Lo que escribiste y las fotos
// que agregaste se pierden."). Every way out of one screen builds it from
// the same pieces, so it reads the same whichever way the user leaves.
// "Lo que escribiste" names typed text only.
namespace QueSePierde {

inline QString escrito() { return QStringLiteral("lo que escribiste"); }
inline QString elegido() { return QStringLiteral("lo que elegiste"); }
inline QString marcado() { return QStringLiteral("lo que marcaste"); }
// A slider, a dial or a range moved.
inline QString ajustado() { return QStringLiteral("lo que ajustaste"); }
inline QString numero() { return QStringLiteral("el número que cambiaste"); }
inline QString dia() { return QStringLiteral("el día que elegiste"); }
inline QString horario() { return QStringLiteral("el horario que elegiste"); }
inline QString fotos() { return QStringLiteral("las fotos que agregaste"); }
// Photos chosen from files whose reading has not ended yet.
inline QString importando() { return QStringLiteral("las fotos que se están importando"); }
inline QString fotosQuitadas() { return QStringLiteral("las fotos que quitaste"); }
// Photos both added and removed.
inline QString fotosCambiadas() { return QStringLiteral("las fotos que cambiaste"); }
inline QString firma() { return QStringLiteral("la firma"); }
inline QString agregados() { return QStringLiteral("lo que agregaste"); }
inline QString quitados() { return QStringLiteral("lo que quitaste"); }
inline QString orden() { return QStringLiteral("el orden que cambiaste"); }
// A change that has no words of its own.
inline QString cambiado() { return QStringLiteral("lo que cambiaste"); }

// The phrase of a control of a form's own by what it declares it holds
// (`loQueGuarda`: "escrito", "elegido", "fotos", "firma", "dia"); `cambiado()` for any other.
// Photos are named by what changed from `guardado` to `ahora`, lists of
// them or their counts (the same ones moved: `orden()`).
QString dePropio(const QString &clave, const QVariant &guardado = {}, const QVariant &ahora = {});

// The photos of a form by what the user did to them: added, removed, both
// ("" for neither).
QString deFotos(bool agregadas, bool quitadas);
// The same, read from a list as it was saved and as it is now (each item
// told apart by its value, duplicates counted).
QString deFotos(const QVariantList &guardadas, const QVariantList &ahora);

// The one sentence of `partes` (phrases as above, in order, each said once):
// "Lo que escribiste se pierde.", "Lo que escribiste, el día que elegiste y
// las fotos que agregaste se pierden."; "" when there is none.
QString frase(const QStringList &partes);

} // namespace QueSePierde
