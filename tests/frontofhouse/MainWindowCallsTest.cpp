/*
 * Tests the sounds and helper programs: each call button plays its own StoredSound exactly once
 * through the sound hook, each stored sound is a 16-bit PCM WAVE file with the expected channels,
 * rate and length, and the calculator and notepad commands from setup.ini run without a shell.
 * ReadWaveFormat walks the RIFF chunks to get the format and the length in seconds.
 */
#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "platform/IniFile.h"
#include "platform/Sounds.h"

#include <QFile>
#include <QtEndian>

namespace {

// Every field stays 0 when the file cannot be read or is not RIFF/WAVE, and seconds stays 0 when
// no data chunk follows a fmt chunk.
struct WaveFormat
{
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    double seconds = 0;
};

// Reads the header of a plain RIFF/WAVE file.
WaveFormat ReadWaveFormat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // "RIFF" is at offset 0 and "WAVE" at offset 8; the overall size at offsets 4 to 7 is not
    // used.
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    WaveFormat wave;
    qsizetype at = 12;
    // Chunks start at offset 12, each with a 4-byte id and a 4-byte little-endian size before its
    // body, so at least 8 bytes must remain.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        if (id == "fmt ") {
            wave.format = qFromLittleEndian<quint16>(body);
            wave.channels = qFromLittleEndian<quint16>(body + 2);
            wave.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            // In the fmt body the bit depth comes after format (2 bytes), channels (2), rate (4),
            // byte rate (4) and block align (2), so it sits at offset 14.
            wave.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && wave.sampleRate > 0) {
            // Length is data bytes divided by bytes per second; for example, 16000 Hz mono 16-bit
            // gives 32000 bytes/s, and 60800 data bytes give 1.9 s.
            wave.seconds = double(size) / (wave.sampleRate * wave.channels * wave.bits / 8);
        }
        // An odd-sized chunk is followed by one pad byte, so size 7 moves on by 8 + 7 + 1 = 16.
        at += 8 + size + (size & 1);
    }
    return wave;
}

} // namespace

TEST_F(MainWindowTest, each_call_button_plays_its_own_announcement_once)
{
    QVector<StoredSound> played;
    SetSoundPlayedHook([&played](StoredSound sound) { played << sound; });
    MainWindow *w = OpenMainWindow();

    QTest::mouseClick(w->FormForTests()->呼叫保洁, Qt::LeftButton);
    QTest::mouseClick(w->FormForTests()->呼叫服务员, Qt::LeftButton);
    QTest::mouseClick(w->FormForTests()->呼叫主管, Qt::LeftButton);
    // The hook captures a local vector by reference, so it is removed before that vector goes out
    // of scope.
    SetSoundPlayedHook({});

    EXPECT_EQ(played,
              (QVector<StoredSound>{StoredSound::CleanerCall, StoredSound::WaiterCall,
                                    StoredSound::SupervisorCall}));
}

TEST(StoredSounds, are_pcm_wave_files_in_the_formats_and_lengths_wanted)
{
    struct Expected
    {
        StoredSound sound;
        int channels;
        int sampleRate;
        double seconds;
    };
    const Expected sounds[] = {
        {StoredSound::CleanerCall, 1, 16000, 1.9},
        {StoredSound::WaiterCall, 1, 16000, 1.9},
        {StoredSound::SupervisorCall, 1, 16000, 1.7},
        {StoredSound::TimeoutAlarm, 2, 44100, 1.0},
    };
    for (const Expected &e : sounds) {
        const WaveFormat wave = ReadWaveFormat(StoredSoundPath(e.sound));
        EXPECT_EQ(wave.format, 1) << StoredSoundPath(e.sound).toStdString();
        EXPECT_EQ(wave.bits, 16);
        EXPECT_EQ(wave.channels, e.channels);
        EXPECT_EQ(wave.sampleRate, e.sampleRate);
        EXPECT_NEAR(wave.seconds, e.seconds, 0.15);
    }
}

TEST_F(MainWindowTest, calculator_and_notepad_start_the_configured_commands_without_a_shell)
{
    // Each command writes the arguments it received; a shell would have run "$(...)" and ";".
    const QString script
        = QStringLiteral("import sys; open(sys.argv[1], 'w').write('|'.join(sys.argv[2:]))");
    const QString setup = run.File(QStringLiteral("setup.ini"));
    // Without a shell, the command splits into python3, -c, the script, the output path, "$(touch
    // x)" and ";"; the script then writes "$(touch x)|;".
    for (const char *key : {"计算器", "记事本"}) {
        const QString output = run.File(QString::fromUtf8(key) + QStringLiteral(".out"));
        ASSERT_TRUE(
            WriteIniValue(setup, QStringLiteral("配置"), QString::fromUtf8(key),
                          QStringLiteral("/usr/bin/python3 -c \"%1\" \"%2\" \"$(touch x)\" ;")
                              .arg(script, output)));
    }
    MainWindow *w = OpenMainWindow();

    w->FormForTests()->计算工具按钮->trigger();
    w->FormForTests()->记事工具按钮->trigger();

    for (const char *key : {"计算器", "记事本"}) {
        QFile output(run.File(QString::fromUtf8(key) + QStringLiteral(".out")));
        // Each program starts separately, so the test waits up to 15 seconds for its output file
        // to have content.
        ASSERT_TRUE(
            QTest::qWaitFor([&output] { return output.exists() && output.size() > 0; }, 15000))
            << key;
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        EXPECT_EQ(output.readAll(), QByteArray("$(touch x)|;"));
    }
    // No x appears in the current run folder, so the command substitution was never run.
    EXPECT_FALSE(QFile::exists(run.File(QStringLiteral("x"))));
}
