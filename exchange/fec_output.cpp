// The FEC's files written under a temporary name and put in place once whole.
#include "exchange/fec_output.h"

#include "platform/system/paths.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

namespace exchange {
namespace {

// A temporary file is named after its final name, this infix and a random part: a name no user
// gives a file, so the clean-up never takes one of theirs.
const QLatin1String TemporaryInfix(".tavrin-tmp-");
constexpr int RandomChars = 6;
const QLatin1String RandomAlphabet(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

QString RandomPart()
{
    QString random;
    for (int i = 0; i < RandomChars; ++i)
        random += RandomAlphabet.at(QRandomGenerator::global()->bounded(RandomAlphabet.size()));
    return random;
}

// `entry` is a temporary file of the final name `name`, as open() names one.
bool IsTemporaryOf(const QString &entry, const QString &name)
{
    const qsizetype prefix = name.size() + TemporaryInfix.size();
    if (entry.size() != prefix + RandomChars || !entry.startsWith(name)
        || QStringView(entry).sliced(name.size(), TemporaryInfix.size()) != TemporaryInfix)
        return false;
    return std::all_of(entry.begin() + prefix, entry.end(),
                       [](QChar c) { return RandomAlphabet.contains(c); });
}

}   // namespace

void RemoveFecLeftovers(const QDir &base, const QStringList &names)
{
    for (const QString &name : names) {
        for (const QString &entry : base.entryList({name + TemporaryInfix + QLatin1Char('*')},
                                                   QDir::Files | QDir::Hidden)) {
            if (IsTemporaryOf(entry, name))
                QFile::remove(base.filePath(entry));
        }
    }
}

FecOutput::FecOutput(const QDir &base, const QString &name) : path_(base.filePath(name)) {}

FecOutput::~FecOutput()
{
    cancel();
}

bool FecOutput::failed(platform::WriteFault fault)
{
    fault_ = fault;
    return false;
}

bool FecOutput::open()
{
    // A random part already taken is drawn again; any other refusal is the folder's.
    for (int attempt = 0; attempt < 100; ++attempt) {
        file_.setFileName(path_ + TemporaryInfix + RandomPart());
        errno = 0;
        if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (QFileInfo::exists(path_))
                file_.setPermissions(QFile::permissions(path_));
            return true;
        }
        const int why = errno;
        if (why != EEXIST) {
            file_.setFileName(QString());
            return failed(platform::WriteFaultOf(why));
        }
    }
    file_.setFileName(QString());
    return failed(platform::WriteFault::WriteError);
}

// The system may take part of a block when the disk fills: the rest is offered again, and the
// refusal that follows says why.
bool FecOutput::write(const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file_.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return failed(platform::WriteFaultOf(file_));
        done += n;
    }
    return true;
}

void FecOutput::startWriteBack()
{
    platform::StartWriteBack(file_);
}

bool FecOutput::sync()
{
    platform::WriteFault fault;
    return platform::SyncToDisk(file_, fault) || failed(fault);
}

bool FecOutput::commit()
{
    const QString temporary = file_.fileName();
    file_.close();
    if (QFileInfo::exists(path_)) {
        // Under a temporary name of the final name: a generation cut short leaves it as a
        // leftover that the next one removes.
        aside_ = path_ + TemporaryInfix + RandomPart();
        if (const int why = platform::RenameFile(path_, aside_)) {
            aside_.clear();
            return failed(platform::WriteFaultOf(why));
        }
    }
    if (const int why = platform::RenameFile(temporary, path_)) {
        if (!aside_.isEmpty())
            platform::RenameFile(aside_, path_);
        aside_.clear();
        return failed(platform::WriteFaultOf(why));
    }
    placed_ = true;
    file_.setFileName(QString());
    return true;
}

void FecOutput::keep()
{
    if (!aside_.isEmpty())
        QFile::remove(aside_);
    aside_.clear();
    placed_ = false;
}

bool FecOutput::takeBack()
{
    if (!placed_)
        return true;
    placed_ = false;
    if (aside_.isEmpty())
        return QFile::remove(path_);
    const bool back = platform::RenameFile(aside_, path_) == 0;
    aside_.clear();
    return back;
}

void FecOutput::cancel()
{
    const QString temporary = file_.fileName();
    if (temporary.isEmpty())
        return;
    file_.close();
    QFile::remove(temporary);
    file_.setFileName(QString());
}

QString FecOutput::error() const
{
    return platform::WithWriteCause(
        QStringLiteral("Ecriture impossible du fichier ") + platform::ShownPath(path_), fault_);
}

}   // namespace exchange
