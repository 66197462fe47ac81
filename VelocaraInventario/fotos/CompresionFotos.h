#pragma once

// The one compression every uploaded photo passes through: scaled to a
// longest side of at most 2400 and encoded as JPEG at falling qualities, then
// at smaller sides, until the file is at most 3,000,000 bytes. Also the
// reading of photos chosen from files (orientation of the camera applied).

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "LecturaAcotada.h"

#include <functional>
#include <optional>

namespace compresion {

inline constexpr double kLadoInicial = 2400.0;
inline constexpr double kFactorReduccion = 0.8;
inline constexpr double kLadoMinimo = 640.0;
inline constexpr qsizetype kLimiteBytes = 3000000;
inline constexpr int kMaxArchivos = 16;
// 0.85, 0.75, … 0.15 as the 0–100 scale of the encoder.
inline constexpr int kCalidades[] = {85, 75, 65, 55, 45, 35, 25, 15};

// Encodes one image as JPEG at a quality of 0–100; empty when it fails.
using Codificador = std::function<QByteArray(const QImage &, int calidad)>;

// The image scaled by min(1, ladoMaximo / longest side), sides rounded half
// away from zero, drawn into a new opaque bitmap (transparent parts white).
QImage redimensionada(const QImage &imagen, double ladoMaximo);

// The JPEG encoder: libjpeg-turbo, as the platform's writer would encode.
QByteArray codificarJpeg(const QImage &imagen, int calidad);

// The ladder; none only when no encoding could be produced at all.
std::optional<QByteArray> comprimirParaSubir(const QImage &imagen, const Codificador &codificar = codificarJpeg);

// Compresses each photo on a worker thread, one after the other, in order,
// leaving out those that give nothing; `avance(hechas, total)` is called on
// the caller's thread after each photo.
QCoro::Task<QList<QByteArray>> comprimirEnSegundoPlano(QList<QImage> fotos,
                                                       std::function<void(int, int)> avance = {});

// Why a chosen file gave no photo.
enum class Ilegible {
    noEsImagen,      // read, but no picture could be decoded from it
    noEsArchivo,     // a device, a socket, a folder, or not there
    demasiadoGrande, // past the cap of what is read (lectura::kTopeBytes)
    sinAcceso,       // the system refused to open it
    sinMemoria,      // no memory to read or decode it
};

// What reading chosen files gave: the images of the first 16 files that can
// be read, in the order given (each turned as its camera orientation says and
// read at no more than the upload's largest side), the names of the files
// among those 16 that could not be read with why (`motivos`, one for each of
// `ilegibles`), and how many files came after them. Files are read as
// `lectura::leer` reads them (regular files and pipes only, with its cap);
// nothing a file holds ends the program. `abandonada` when the reading was
// given up before its end (then the rest is to be dropped).
struct ArchivosLeidos
{
    QList<QImage> imagenes;
    QStringList ilegibles;
    QList<Ilegible> motivos;
    int sobrantes = 0;
    bool abandonada = false;
};
ArchivosLeidos leerArchivos(const QList<QUrl> &archivos);
// The same reading off the caller's thread: the files are decoded on the
// program's photo threads (`lectura::hilosFotos()`) and the caller's event
// loop keeps running meanwhile. `avance(hechas, total)` is called on the
// caller's thread with 0 first, then after each file in the order given.
// Once `abandono` is abandoned (or the program quits) the files not read yet
// are not read, a pipe is no longer waited on, and the result says
// `abandonada`. A caller that may be gone when it resumes checks for that
// itself (the workers hold nothing of it).
QCoro::Task<ArchivosLeidos> leerArchivosEnSegundoPlano(QList<QUrl> archivos,
                                                       std::function<void(int, int)> avance = {},
                                                       lectura::Abandono abandono = {});
// What a screen shows while files are read: "Importando fotos… 3 de 16".
QString textoImportando(int hechas, int total);
// Only the images.
QList<QImage> imagenesDeArchivos(const QList<QUrl> &archivos);
// What the user should know of a reading: the files that could not be read,
// by name and why, and those past the first 16; empty when every file was read.
QString avisoDe(const ArchivosLeidos &leidos);

} // namespace compresion
