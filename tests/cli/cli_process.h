// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built lumidot-cli as a separate process, the way a shell would: raw argument
// bytes, standard input from a file, standard output and error caught in files, and an
// environment without any display, so that a command that needed one would fail.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

struct CliRun {
  int exit_code = -1;  // -N when killed by signal N
  QByteArray out;
  QByteArray err;
  QString Out() const { return QString::fromUtf8(out); }
  QString Err() const { return QString::fromUtf8(err); }
};

// Options of one run: standard input (bytes, or a path to open in their place, such as a
// folder), a file to take standard output instead of the capture (a device such as
// /dev/full, for instance), and a program that runs the command line (setpriv, to run it as
// another user).
struct CliIo {
  CliIo(QByteArray input_bytes = {}, QString stdout_file = {})
      : input(std::move(input_bytes)), stdout_path(std::move(stdout_file)) {}
  QByteArray input;
  QString stdout_path;
  QString stdin_path;
  std::vector<QByteArray> wrapper;
};

inline CliRun RunCliBytes(const std::vector<QByteArray>& args, const CliIo& io = {}) {
  CliRun run;
  QTemporaryDir io_dir;
  const QByteArray in_path = io.stdin_path.isEmpty()
                                 ? QFile::encodeName(io_dir.filePath(QStringLiteral("in")))
                                 : QFile::encodeName(io.stdin_path);
  const QByteArray out_path = io.stdout_path.isEmpty()
                                  ? QFile::encodeName(io_dir.filePath(QStringLiteral("out")))
                                  : QFile::encodeName(io.stdout_path);
  const QByteArray err_path = QFile::encodeName(io_dir.filePath(QStringLiteral("err")));
  if (io.stdin_path.isEmpty()) {
    QFile in(QFile::decodeName(in_path));
    if (!in.open(QIODevice::WriteOnly) || in.write(io.input) != io.input.size()) return run;
  }

  std::vector<QByteArray> words = io.wrapper;
  words.emplace_back(LUMIDOT_CLI_PATH);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (QByteArray& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("QT_QPA_PLATFORM=", 0) == 0) {
      continue;
    }
    env_strings.push_back(entry);
  }
  env_strings.emplace_back("QT_QPA_PLATFORM=no-such-platform");
  std::vector<char*> envp;
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.constData(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  auto read_all = [](const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  if (io.stdout_path.isEmpty()) run.out = read_all(out_path);
  run.err = read_all(err_path);
  return run;
}

inline CliRun RunCli(const QStringList& args, const CliIo& io = {}) {
  std::vector<QByteArray> bytes;
  for (const QString& a : args) bytes.push_back(a.toUtf8());
  return RunCliBytes(bytes, io);
}
