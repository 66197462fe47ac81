#pragma once

// How a file chosen as a photo is read, in both modules: only a regular file
// or a named pipe (never a device, a socket or a folder: a link `cero.jpg` to
// /dev/zero is not read at all), opened without blocking, never more than
// `kTopeBytes`, and given up as soon as its reading is abandoned (the form
// that chose it is gone, or the program quits). A pipe is read as what its
// writer sends until it closes, waiting in short steps, so nothing waits on
// it for good. Nothing a file holds ends the program: a failure is a value.
//
// The photos are decoded on a pool of threads of the program's own
// (`hilosFotos()`), not Qt's global pool, which Qt's software renderer uses
// for its fills: a frame never waits behind a decode. On quitting, every
// reading is abandoned and the pool is not waited for beyond a moment.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

class QThreadPool;

namespace lectura {

// The largest file taken as a photo: 64 MiB, above the largest JPEG a camera
// writes (a 100-megapixel medium-format back at its finest quality makes
// some 50 MB) and any photo a phone makes (a few MB).
inline constexpr qint64 kTopeBytes = 64LL * 1024 * 1024;

enum class Falla {
    ninguna,
    noEsArchivo,     // a device, a socket, a folder, or not there
    demasiadoGrande, // larger than the cap
    ilegible,        // the system refused to read it
    sinMemoria,      // no memory for it
    abandonada,      // its reading was given up
};

struct Bytes
{
    QByteArray datos;
    Falla falla = Falla::ninguna;
};

// Lets whoever started readings give them up; shared by value with the
// workers (it holds nothing of the screen).
class Abandono
{
public:
    Abandono() : m_hecho(std::make_shared<std::atomic_bool>(false)) {}
    void abandonar() const { m_hecho->store(true); }
    // Abandoned by its owner or because the program quits.
    bool abandonada() const;

private:
    std::shared_ptr<std::atomic_bool> m_hecho;
};

// The bytes of `ruta`, read as above. Safe on any thread.
Bytes leer(const QString &ruta, const Abandono &abandono = {}, qint64 tope = kTopeBytes);

// The program's own pool for reading and decoding photos.
QThreadPool *hilosFotos();

// Every reading is abandoned from now on (the program quits).
void abandonarTodas();

} // namespace lectura
