#include "platform/IniFile.h"

#include "platform/Gbk.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVector>
#include <algorithm>

namespace {

// One line of the file as it stands on disk, with what it means.
struct IniLine
{
    enum Kind { Other, Section, Entry };
    QByteArray raw; // the bytes of the line with its line break, written back unchanged
    Kind kind = Other;
    QString name; // section or key name
    QString value;
};

bool SameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

IniLine ParseLine(const QByteArray &raw)
{
    IniLine line;
    line.raw = raw;
    QByteArray content = raw;
    while (content.endsWith('\n') || content.endsWith('\r'))
        content.chop(1);
    const QString text = FromGbk(content).trimmed();
    if (text.startsWith(u'[')) {
        // The name runs to the last "]", so a name holding "]" reads back whole.
        const qsizetype close = text.lastIndexOf(u']');
        if (close > 0) {
            line.kind = IniLine::Section;
            line.name = text.mid(1, close - 1).trimmed();
        }
    } else if (!text.startsWith(u';')) {
        const qsizetype equals = text.indexOf(u'=');
        if (equals >= 0) {
            line.kind = IniLine::Entry;
            line.name = text.left(equals).trimmed();
            line.value = text.mid(equals + 1).trimmed();
        }
    }
    return line;
}

// GBK never uses the byte 0A inside a character, so the raw bytes split safely at it.
// `known` is false for a file that exists but cannot be read: a missing file reads as empty.
QVector<IniLine> ReadLines(const QString &filePath, bool *known = nullptr)
{
    QVector<IniLine> lines;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (known)
            *known = !QFileInfo::exists(filePath);
        return lines;
    }
    if (known)
        *known = true;
    const QByteArray data = file.readAll();
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        lines.append(ParseLine(data.mid(start, end - start)));
        start = end;
    }
    return lines;
}

// Index of the first section of that name, or -1; `end` is the index after its last line.
qsizetype FindSection(const QVector<IniLine> &lines, const QString &section, qsizetype &end)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != IniLine::Section || !SameName(lines[i].name, section))
            continue;
        end = i + 1;
        while (end < lines.size() && lines[end].kind != IniLine::Section)
            ++end;
        return i;
    }
    return -1;
}

qsizetype FindEntry(const QVector<IniLine> &lines, qsizetype from, qsizetype to, const QString &key)
{
    for (qsizetype i = from; i < to; ++i) {
        if (lines[i].kind == IniLine::Entry && SameName(lines[i].name, key))
            return i;
    }
    return -1;
}

// A line break inside a name or value would split the line and change the file's structure.
QString OneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QByteArray LineBytes(const QString &text)
{
    return ToGbk(text) + "\r\n";
}

void EndWithLineBreak(QByteArray &raw)
{
    if (!raw.endsWith('\n'))
        raw += "\r\n";
}

bool IsBlank(const IniLine &line)
{
    return line.kind == IniLine::Other && line.raw.trimmed().isEmpty();
}

} // namespace

QString ReadIniValue(const QString &filePath, const QString &section, const QString &key,
                     const QString &fallback)
{
    const QVector<IniLine> lines = ReadLines(filePath);
    qsizetype end = 0;
    const qsizetype start = FindSection(lines, section, end);
    if (start < 0)
        return fallback;
    const qsizetype entry = FindEntry(lines, start + 1, end, key);
    return entry < 0 ? fallback : lines[entry].value;
}

QList<std::optional<QString>> ReadIniValues(const QString &filePath, const QString &section,
                                            const QStringList &keys)
{
    QList<std::optional<QString>> values(keys.size());
    const QVector<IniLine> lines = ReadLines(filePath);
    qsizetype end = 0;
    const qsizetype start = FindSection(lines, section, end);
    if (start < 0)
        return values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype entry = FindEntry(lines, start + 1, end, keys[i]);
        if (entry >= 0)
            values[i] = lines[entry].value;
    }
    return values;
}

namespace {

void SetValue(QVector<IniLine> &lines, const QString &section, const QString &key,
              const QString &value)
{
    const QString sectionName = OneLine(section);
    const QString keyName = OneLine(key);
    const QString entryText = keyName + u'=' + OneLine(value);

    qsizetype end = 0;
    const qsizetype start = FindSection(lines, sectionName, end);
    if (start >= 0) {
        const qsizetype entry = FindEntry(lines, start + 1, end, keyName);
        if (entry >= 0) {
            // Keep the key as the file spells it.
            lines[entry].raw = LineBytes(lines[entry].name + u'=' + OneLine(value));
        } else {
            // After the section's last line that is not blank, so blank separators stay.
            qsizetype last = end - 1;
            while (last > start && IsBlank(lines[last]))
                --last;
            EndWithLineBreak(lines[last].raw);
            lines.insert(last + 1, ParseLine(LineBytes(entryText)));
        }
        return;
    }
    if (!lines.isEmpty()) {
        EndWithLineBreak(lines.last().raw);
        // A new section stands after one blank line.
        if (!IsBlank(lines.last()))
            lines.append(ParseLine("\r\n"));
    }
    lines << ParseLine(LineBytes(u'[' + sectionName + u']')) << ParseLine(LineBytes(entryText));
}

} // namespace

WriteResult WriteIniValues(const QString &filePath, const QString &section,
                           const QList<std::pair<QString, QString>> &values)
{
    bool known = false;
    QVector<IniLine> lines = ReadLines(filePath, &known);
    if (!known) {
        // Writing would put the few new values in place of everything the file holds.
        qCWarning(lcPlatform) << "file" << filePath << "cannot be read, so it is not written";
        return {WriteFailure::NotWritable};
    }
    for (const auto &[key, value] : values)
        SetValue(lines, section, key, value);

    QByteArray data;
    for (const IniLine &line : std::as_const(lines))
        data += line.raw;
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    return WritePrivateFile(filePath, data);
}

WriteResult WriteIniValue(const QString &filePath, const QString &section, const QString &key,
                          const QString &value)
{
    return WriteIniValues(filePath, section, {{key, value}});
}

bool IniCanHoldName(const QString &name)
{
    return FromGbk(ToGbk(OneLine(name))).trimmed() == name;
}

QStringList ReadIniSections(const QString &filePath)
{
    QStringList sections;
    for (const IniLine &line : ReadLines(filePath)) {
        if (line.kind == IniLine::Section && !sections.contains(line.name, Qt::CaseInsensitive))
            sections << line.name;
    }
    return sections;
}

bool IsGbkIniFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        return false;
    // Text beyond ASCII that is valid UTF-8 was saved as UTF-8: GBK text of a few characters
    // may pass as UTF-8 by chance, but not the section and key names of a whole file.
    const bool beyondAscii
        = std::any_of(data.begin(), data.end(), [](char c) { return uchar(c) >= 0x80; });
    if (beyondAscii) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        static_cast<void>(QString(utf8.decode(data)));
        if (!utf8.hasError())
            return false;
    }
    for (const QByteArray &raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            if (!IsGbk(line))
                return false;
        } else if (!line.startsWith(';')) {
            const qsizetype equals = line.indexOf('=');
            if (equals >= 0 && !IsGbk(line.left(equals)))
                return false;
        }
    }
    return true;
}

namespace {

// Characters the reader would drop or the file cannot hold: written as an escape.
bool NeedsEscape(QChar c, bool atEdge)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F)
        return true;
    // Values are read without surrounding blanks, so blanks at either end are escaped.
    return atEdge && c.isSpace();
}

QString UnicodeEscape(QChar c)
{
    return QStringLiteral("\\u") + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
}

} // namespace

QString EncodeIniLine(const QString &text)
{
    // Blanks at the start and at the end (the whole text when it is only blanks).
    qsizetype leading = 0;
    while (leading < text.size() && text[leading].isSpace())
        ++leading;
    qsizetype trailingFrom = text.size();
    while (trailingFrom > leading && text[trailingFrom - 1].isSpace())
        --trailingFrom;

    QString encoded;
    encoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool atEdge = i < leading || i >= trailingFrom;
        if (c == u'\\')
            encoded += QLatin1String("\\\\");
        else if (c == u'\r')
            encoded += QLatin1String("\\r");
        else if (c == u'\n')
            encoded += QLatin1String("\\n");
        else if (c == u'\t')
            encoded += QLatin1String("\\t");
        else if (c == u' ' && atEdge)
            encoded += QLatin1String("\\s");
        else if (c.isSurrogate() || NeedsEscape(c, atEdge) || (c != u'?' && ToGbk(c) == "?"))
            encoded += UnicodeEscape(c); // GBK holds nothing beyond the basic plane either
        else
            encoded += c;
    }
    return encoded;
}

QString DecodeIniLine(const QString &encoded)
{
    QString text;
    text.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded[i];
        if (c != u'\\' || i + 1 == encoded.size()) {
            text += c;
            continue;
        }
        const QChar next = encoded[++i];
        if (next == u'\\') {
            text += u'\\';
        } else if (next == u'r') {
            text += u'\r';
        } else if (next == u'n') {
            text += u'\n';
        } else if (next == u't') {
            text += u'\t';
        } else if (next == u's') {
            text += u' ';
        } else if (next == u'u' && i + 4 < encoded.size()) {
            bool ok = false;
            const ushort unit = encoded.mid(i + 1, 4).toUShort(&ok, 16);
            if (ok) {
                text += QChar(unit);
                i += 4;
            } else {
                text += c + QString(next);
            }
        } else {
            text += c + QString(next); // not an escape of ours: kept as it stands
        }
    }
    return text;
}
