/*
 * Keeps registry-style settings in a QSettings file through a custom text format that records
 * whether a value is an integer or text. The store maps a key to a slash-separated group and reads
 * or writes QVariants in the QSettings map; Qt calls the two format functions to turn that map
 * into lines and back. The variant's type carries the distinction all the way, so both ends must
 * agree on it. A key has to exist before a value is written under it.
 */
#include "platform/qsettings_store.h"

#include <QIODevice>
#include <QStringList>

namespace quarvel::platform {

namespace {

constexpr const char* ProgramKey = "SOFTWARE\\Morvane Software\\QVL";
constexpr const char* IntegerTag = "dword:";

// One line "name=dword:<decimal>" or name="<text with \\ \" \r \n \t escaped>" per value, under
// "[group]" headers: readable by people, and the type survives the round trip.
QString EncodeText(const QString& text) {
  // Line breaks must be escaped because the reader splits the file into lines before it decodes
  // anything.
  QString encoded;
  encoded.reserve(text.size() + 2);
  encoded += '"';
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\': encoded += "\\\\"; break;
      case '"': encoded += "\\\""; break;
      case '\r': encoded += "\\r"; break;
      case '\n': encoded += "\\n"; break;
      case '\t': encoded += "\\t"; break;
      default: encoded += c;
    }
  }
  encoded += '"';
  return encoded;
}

bool DecodeText(const QString& encoded, QString& text) {
  if (encoded.size() < 2 || !encoded.startsWith('"') || !encoded.endsWith('"')) return false;
  text.clear();
  for (qsizetype i = 1; i + 1 < encoded.size(); ++i) {
    QChar c = encoded[i];
    // The character after a backslash is consumed with it, so in "C:\\new" the second backslash
    // yields a backslash and the n stays a letter. A lone backslash just before the closing quote
    // is kept as it is.
    if (c == '\\' && i + 2 < encoded.size()) {
      const QChar next = encoded[++i];
      c = next == 'r' ? QChar('\r') : next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
    }
    text += c;
  }
  return true;
}

bool ReadTypedFile(QIODevice& device, QSettings::SettingsMap& map) {
  QString group;
  const QStringList lines = QString::fromUtf8(device.readAll()).split('\n');
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      group = line.mid(1, line.size() - 2);
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    // Skips lines with no equals sign or an empty name. The first equals sign splits the line, so
    // a value may contain more of them.
    if (equals <= 0) continue;
    const QString name = line.left(equals);
    const QString encoded = line.mid(equals + 1);
    const QString key = group.isEmpty() ? name : group + '/' + name;
    // A value of neither form (edited by hand) is kept as the text it is: read as a number it
    // fails as any text does, so the reader takes its default and says so.
    bool isNumber = false;
    // dword:12 becomes the integer 12, while dword:x fails the conversion and stays text. A text
    // value that reads dword:12 was written in quotes, so it does not match the tag.
    const int number = encoded.startsWith(IntegerTag)
                           ? encoded.mid(static_cast<qsizetype>(qstrlen(IntegerTag))).toInt(&isNumber)
                           : 0;
    QString text;
    if (isNumber) {
      map.insert(key, number);
    } else {
      map.insert(key, DecodeText(encoded, text) ? text : encoded);
    }
  }
  return true;
}

bool WriteTypedFile(QIODevice& device, const QSettings::SettingsMap& map) {
  QString out;
  QString currentGroup;
  bool first = true;
  for (auto it = map.begin(); it != map.end(); ++it) {
    // The key 2.1/Forms/Width gives group 2.1/Forms and name Width. Without a slash the index is
    // -1, and the name is the whole key.
    const qsizetype slash = it.key().lastIndexOf('/');
    const QString group = slash < 0 ? QString() : it.key().left(slash);
    const QString name = it.key().mid(slash + 1);
    if (first || group != currentGroup) {
      if (!group.isEmpty()) out += (first ? "" : "\n") + ('[' + group + "]\n");
      currentGroup = group;
      first = false;
    }
    const QVariant& value = it.value();
    const QString encoded = value.typeId() == QMetaType::Int
                                ? IntegerTag + QString::number(value.toInt())
                                : EncodeText(value.toString());
    out += name + '=' + encoded + '\n';
  }
  return device.write(out.toUtf8()) >= 0;
}

QSettings::Format TypedFormat() {
  // Each registration takes one of Qt's few custom format slots, so the static does it once for
  // all stores.
  static const QSettings::Format format =
      QSettings::registerFormat("conf", ReadTypedFile, WriteTypedFile);
  return format;
}

}  // namespace

QSettingsStore::QSettingsStore()
    : settings_(TypedFormat(), QSettings::UserScope, "Morvane Software", "QVL") {}

QSettingsStore::QSettingsStore(const QString& fileName) : settings_(fileName, TypedFormat()) {}

// The program key followed by \2.1\Forms becomes 2.1/Forms, and the program key alone becomes the
// empty group. Any other key keeps its full path. Testing with the trailing backslash keeps a key
// that merely starts with the same letters from being cut.
QString QSettingsStore::GroupOf(const std::string& key) {
  std::string group = key;
  const std::string program = ProgramKey;
  if (group == program) {
    group.clear();
  } else if (group.starts_with(program + "\\")) {
    group.erase(0, program.size() + 1);
  }
  QString mapped = QString::fromStdString(group);
  mapped.replace('\\', '/');
  return mapped;
}

bool QSettingsStore::KeyExists(const std::string& key) const {
  if (createdKeys_.contains(key)) return true;
  const QString group = GroupOf(key);
  if (group.isEmpty()) return !settings_.allKeys().isEmpty();
  // allKeys also lists nested groups, so a key holding only subkeys exists. endGroup must follow,
  // since reads and writes use paths from the root.
  settings_.beginGroup(group);
  const bool exists = !settings_.allKeys().isEmpty();
  settings_.endGroup();
  return exists;
}

void QSettingsStore::CreateKey(const std::string& key) { createdKeys_.insert(key); }

std::optional<base::SettingsValue> QSettingsStore::ReadValue(const std::string& key,
                                                           const std::string& name) const {
  const QString group = GroupOf(key);
  const QString path = (group.isEmpty() ? QString() : group + '/') + QString::fromStdString(name);
  const QVariant value = settings_.value(path);
  if (!value.isValid()) return std::nullopt;
  if (value.typeId() == QMetaType::Int) return static_cast<std::int32_t>(value.toInt());
  return value.toString().toStdString();
}

void QSettingsStore::WriteValue(const std::string& key, const std::string& name,
                                const base::SettingsValue& value) {
  // A write to a key that was neither created here nor holds values is dropped silently, so call
  // CreateKey first.
  if (!KeyExists(key)) return;
  const QString group = GroupOf(key);
  const QString path = (group.isEmpty() ? QString() : group + '/') + QString::fromStdString(name);
  // The variant must hold an int, because the file writer tags only that type as a number.
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    settings_.setValue(path, static_cast<int>(*number));
  } else {
    settings_.setValue(path, QString::fromStdString(std::get<std::string>(value)));
  }
}

void QSettingsStore::Sync() { settings_.sync(); }

}  // namespace quarvel::platform
