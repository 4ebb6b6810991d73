/*
 * Runs a client script that reads the bus and reports back on its standard output.
 * readAccessibleTree starts a fresh client in tree mode for each call and turns every JSON line it
 * prints into an AccessibleNode, and findAccessible then picks a node by role and name.
 * StateListener keeps one client in watch mode for its whole life. Its constructor blocks until
 * the client prints ready, next filters the change lines by process id, and the destructor kills
 * the client.
 */
#include "tests/e2e/screen_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

QString clientPath() { return QStringLiteral(POCHI_E2E_FIXTURES "/screen_reader.py"); }

// The client reads the bus as any desktop program does, outside the fake device world.
void startClient(QProcess& process, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(u"LD_PRELOAD"_s);
  environment.remove(u"UMOCKDEV_DIR"_s);
  process.setProcessEnvironment(environment);
  process.start(clientPath(), arguments);
}

QStringList strings(const QJsonValue& list) {
  QStringList result;
  for (const QJsonValue& item : list.toArray()) result.push_back(item.toString());
  return result;
}

}  // namespace

std::vector<AccessibleNode> readAccessibleTree(qint64 pid, std::chrono::seconds wait,
                                               QString* problem) {
  QProcess client;
  startClient(client, {u"tree"_s, QString::number(pid), QString::number(wait.count())});
  // Gives the client its own wait plus a minute before giving up; with a 5 s wait that is 65000
  // ms.
  const int deadline = static_cast<int>(std::chrono::milliseconds(wait).count()) + 60000;
  std::vector<AccessibleNode> tree;
  // On a timeout or a nonzero exit, an empty tree is returned and the client's error output goes
  // to problem when one is given.
  if (!client.waitForFinished(deadline) || client.exitCode() != 0) {
    if (problem) *problem = QString::fromUtf8(client.readAllStandardError());
    return tree;
  }
  for (const QByteArray& line : client.readAllStandardOutput().split('\n')) {
    if (line.isEmpty()) continue;
    const QJsonObject node = QJsonDocument::fromJson(line).object();
    AccessibleNode read{node[u"role"_s].toString(),        node[u"name"_s].toString(),
                        node[u"description"_s].toString(), strings(node[u"states"_s]),
                        strings(node[u"labelledBy"_s]),    std::nullopt};
    // A node without a value keeps nullopt, so it is not confused with a value of 0.
    if (node.contains(u"value"_s)) read.value = node[u"value"_s].toDouble();
    tree.push_back(read);
  }
  return tree;
}

const AccessibleNode* findAccessible(const std::vector<AccessibleNode>& tree, const QString& role,
                                     const QString& name) {
  // Returns the first match, as a pointer into tree that is valid only while tree is unchanged.
  for (const AccessibleNode& node : tree)
    if (node.role == role && node.name == name) return &node;
  return nullptr;
}

StateListener::StateListener() {
  startClient(process_, {u"watch"_s});
  if (!process_.waitForStarted(20000)) throw std::runtime_error("the listener did not start");
  // waitForReadyRead can return with half a line, so this loops until a whole line is there.
  while (!process_.canReadLine()) {
    if (!process_.waitForReadyRead(30000))
      throw std::runtime_error("the listener did not come up: " + errors());
  }
  if (process_.readLine().trimmed() != "ready")
    throw std::runtime_error("the listener said something else than ready");
}

StateListener::~StateListener() {
  process_.kill();
  process_.waitForFinished(10000);
}

std::optional<StateChange> StateListener::next(qint64 pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    while (process_.canReadLine()) {
      const QJsonObject change = QJsonDocument::fromJson(process_.readLine()).object();
      // Changes from other processes are consumed and dropped, so a later call will not see them
      // either.
      if (change[u"pid"_s].toInteger() != pid) continue;
      return StateChange{change[u"name"_s].toString(), change[u"state"_s].toString(),
                         change[u"on"_s].toInt() != 0};
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The remaining time is worked out again on each round, so all the waits together stay within
    // timeout.
    if (left.count() <= 0 || !process_.waitForReadyRead(static_cast<int>(left.count())))
      return std::nullopt;
  }
}

std::string StateListener::errors() { return process_.readAllStandardError().toStdString(); }
