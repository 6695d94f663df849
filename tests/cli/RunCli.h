#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Running navolta-cli from a test.
struct CliRun
{
    int code = -1;
    QByteArray out;
    QByteArray err;
    qint64 ms = -1; // how long it ran; -1 when it had to be killed
};

// Runs navolta-cli with the arguments, killing it after 30 seconds; in workingDirectory when given.
inline CliRun runCli(const QStringList &args, const QString &workingDirectory = {})
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setWorkingDirectory(workingDirectory);
    p.start(qEnvironmentVariable("NAVOLTA_CLI"), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError(), timer.elapsed()};
}

// What may stand in a command's way when it reads an archive: a FIFO under the archive's name (a
// plain open would wait for a writer for ever), or another program's exclusive lock (a save under
// way). A reading command must fail within three seconds either way: the lock wait is two.
namespace obstacle {

inline constexpr qint64 kSoonMs = 3000;

// Puts the obstacle at path: a FIFO, or the record under an exclusive lock held until destruction.
class Placed
{
public:
    Placed(const QString &kind, const QString &path, const QByteArray &record)
    {
        const QByteArray name = QFile::encodeName(path);
        if (kind == u"fifo") {
            m_ok = ::mkfifo(name.constData(), 0666) == 0;
            return;
        }
        QFile file(path);
        m_ok = file.open(QIODevice::WriteOnly) && file.write(record) == record.size();
        file.close();
        m_held = ::open(name.constData(), O_RDONLY);
        m_ok = m_ok && m_held >= 0 && ::flock(m_held, LOCK_EX) == 0;
    }
    ~Placed()
    {
        if (m_held >= 0)
            ::close(m_held);
    }
    Placed(const Placed &) = delete;
    Placed &operator=(const Placed &) = delete;
    explicit operator bool() const { return m_ok; }

private:
    bool m_ok = false;
    int m_held = -1;
};

// True when the run ended, and soon.
inline bool endedSoon(const CliRun &run) { return run.ms >= 0 && run.ms < kSoonMs; }

} // namespace obstacle
