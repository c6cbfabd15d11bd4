// RenderCgm.h: renders a binary CGM with an independent reader (LibreOffice
// imports it, pdftoppm rasterises each picture's page) and reads the pixels.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace rendertest {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool ReadPpm(const std::string& path, Image* image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> image->width >> image->height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) return false;
  image->rgb.resize(static_cast<std::size_t>(image->width) * image->height * 3);
  in.read(reinterpret_cast<char*>(image->rgb.data()), static_cast<std::streamsize>(image->rgb.size()));
  return static_cast<bool>(in);
}

// One image per picture (LibreOffice makes each CGM picture a page).
inline std::vector<Image> RenderPages(const std::string& cgm, const std::string& folder, int dpi) {
  const std::string profile = "-env:UserInstallation=file://" + folder + "/lo-profile";
  if (Run({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", folder, cgm}) != 0)
    return {};
  std::string pdf = cgm.substr(cgm.rfind('/') + 1);
  pdf = folder + "/" + pdf.substr(0, pdf.rfind('.')) + ".pdf";
  const std::string prefix = folder + "/page";
  if (Run({"pdftoppm", "-r", std::to_string(dpi), pdf, prefix}) != 0) return {};
  std::vector<Image> pages;
  for (int n = 1;; ++n) {
    Image image;
    if (!ReadPpm(prefix + "-" + std::to_string(n) + ".ppm", &image)) break;
    pages.push_back(std::move(image));
  }
  return pages;
}

}  // namespace rendertest
