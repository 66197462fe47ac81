#pragma once

// The check "foto:leyendo": a photo chosen from files whose reading has not
// ended yet is the form's change. Every way out asks, naming "las fotos que
// se están importando", and the form's sending action waits for it: off, or
// pressed it neither closes the form nor sends without the photo.

#include "EnvioTardio.h"
#include "FotosDePrueba.h"
#include "Inactividad.h"
#include "Salidas.h"

#include <QTemporaryDir>

namespace barrido {

// A picture chosen as a named pipe the sweep has not written yet: its
// reading waits on it, and the program is at rest around it, until it is
// let go (the picture written whole, as a slow disk gives it at last).
class FotoRetenida
{
public:
    FotoRetenida() : m_tuberia(m_carpeta.filePath(QStringLiteral("foto-leyendose.png"))) {}
    ~FotoRetenida() { soltar(); }
    FotoRetenida(const FotoRetenida &) = delete;
    FotoRetenida &operator=(const FotoRetenida &) = delete;

    bool hecha() const { return m_tuberia.hecha; }
    // Its path, to choose it: from now on its reading is no sign of work.
    const QString &ruta()
    {
        if (!m_retenida) {
            m_retenida = true;
            ++lecturasRetenidas();
        }
        return m_tuberia.ruta;
    }
    void soltar()
    {
        if (m_soltada)
            return;
        m_soltada = true;
        // A reading still waiting gets the picture; one given up gets nothing.
        if (m_retenida && lectura::hilosFotos()->activeThreadCount() > 0) {
            QImage imagen(64, 48, QImage::Format_RGB32);
            imagen.fill(QColor(90, 160, 60));
            m_tuberia.escribir(imagen);
        } else {
            // No reading waits on it: nothing to let go.
            m_tuberia.escrita = true;
        }
        if (m_retenida)
            --lecturasRetenidas();
    }

private:
    QTemporaryDir m_carpeta;
    fotos_prueba::TuberiaPrueba m_tuberia;
    bool m_retenida = false;
    bool m_soltada = false;
};

// Opens the screen by mouse and chooses on it the held picture (`foto`).
// 1 when it is being read then, 0 when the screen read nothing apart (it
// keeps the files' names only), -1 with why in `detalle` when it could not
// be chosen. `envio`, when given: the screen's sending action, found before
// the photo was chosen (on or off then; while the photo is read it may say
// so instead, "Importando fotos…").
inline int abrirConFotoRetenida(Barredor &b, const Pantalla &s, FotoRetenida &foto, Escrito &e, QString &detalle,
                                QPointer<QQuickItem> *envio = nullptr)
{
    e = {};
    if (!b.aLaRaiz() && !b.preparar()) {
        detalle = b.error;
        return -1;
    }
    if (!foto.hecha() || !b.abrir(s, false)) {
        detalle = QStringLiteral("no se volvió a abrir: ") + b.error;
        return -1;
    }
    e.raiz = mostrada(b.v(), s.muestra);
    if (envio) {
        QQuickItem *apagada = nullptr;
        QQuickItem *a = accionDeEnvio(e.raiz, &apagada);
        *envio = a ? a : apagada;
    }
    if (!elegirFoto(b, e.raiz, e.propios, 0, foto.ruta())) {
        detalle = QStringLiteral("no se pudo elegir la foto");
        return -1;
    }
    if (lectura::hilosFotos()->activeThreadCount() == 0)
        return 0;
    e.filas = huella(e.raiz);
    return 1;
}

// Each way out of `salidas`, with a photo still being read: it asks naming
// it, and "Seguir editando" keeps the form. Then the form's sending action,
// pressed while it is read, keeps the form open and sends nothing (or is off).
inline void revisarFotoLeyendose(Barredor &b, const Pantalla &s, const QStringList &salidas)
{
    const char *chequeo = "foto:leyendo";
    if (const FallaConocida *f = fallaConocida(s.clave, chequeo); f && f->saltar) {
        qInfo("%s [%s] no se prueba: %s", qPrintable(s.clave), chequeo, f->falla);
        return;
    }
    const QString nombre = QStringLiteral("las fotos que se están importando");
    QStringList faltas;
    for (const QString &salida : salidas + QStringList{QStringLiteral("envio")}) {
        FotoRetenida foto;
        Escrito e;
        QString detalle;
        QPointer<QQuickItem> enviar;
        const int leyendo = abrirConFotoRetenida(b, s, foto, e, detalle, &enviar);
        if (leyendo == 0) {
            qInfo("%s [%s] no se prueba: la foto elegida no se lee aparte", qPrintable(s.clave), chequeo);
            foto.soltar();
            b.aLaRaiz();
            return;
        }
        if (leyendo < 0) {
            faltas << salida + QStringLiteral(": ") + detalle;
        } else if (salida == QLatin1String("envio")) {
            Tarea &v = b.v();
            if (!enviar) {
                qInfo("%s [%s] envío no se prueba: no tiene una acción que envíe", qPrintable(s.clave), chequeo);
            } else if (!seMuestra(enviar)) {
                faltas << QStringLiteral("%1 no se muestra mientras se lee una foto").arg(describir(enviar));
            } else if (!enviar->isEnabled()) {
                qInfo("%s [%s] envío: %s está apagado mientras se lee la foto", qPrintable(s.clave), chequeo,
                      qPrintable(describir(enviar)));
            } else {
                const QString texto = enviar->property("text").toString();
                const int escrituras = b.cambiosEnServidor();
                if (!alAlcance(v, enviar) || !v.clic(enviar)) {
                    faltas << QStringLiteral("no se alcanza «%1» mientras se lee una foto: %2").arg(texto, v.ultimoError);
                } else {
                    b.esperarQuieto(QStringLiteral("«%1» con una foto leyéndose").arg(texto));
                    if (!e.raiz || !seMuestra(e.raiz) || !mostrada(v, s.muestra))
                        faltas << QStringLiteral("«%1», activo mientras se lee una foto, cerró la pantalla sin ella").arg(texto);
                    else if (b.cambiosEnServidor() != escrituras)
                        faltas << QStringLiteral("«%1», activo mientras se lee una foto, envió sin ella").arg(texto);
                }
            }
        } else {
            QString foco;
            QString dicho;
            if (!saleSoloPreguntando(b, s, salida, e, detalle, foco, nullptr, &dicho))
                faltas << salida + QStringLiteral(": ") + detalle;
            else if (!dicho.isEmpty() && !dicho.contains(nombre, Qt::CaseInsensitive))
                faltas << QStringLiteral("%1: preguntó sin nombrar %2: «%3»").arg(salida, nombre, dicho.left(200));
        }
        foto.soltar();
        b.aLaRaiz();
    }
    COMPROBAR(s.clave, chequeo, faltas.isEmpty(), faltas.mid(0, 4).join(QStringLiteral("; ")));
}

} // namespace barrido
