/*
 * Gives a test a folder of its own and writes text, raw bytes or whole models into it, handing
 * back the path of the file written. Everything sits under one randomly named folder that lasts
 * from construction until the object goes out of scope, so a path taken from it must not be used
 * after that.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/voxels/VoxWriter.h"

namespace kestrabo::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("kestrabo-voxels-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing; an exception leaving a destructor
    // would end the test program.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    const auto p = path_ / name;
    // A name may hold folders, as in "models/cube.vox", and a stream does not create them.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::filesystem::path WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  }
  std::filesystem::path WriteModel(const std::string& name, const VoxModel& m) const {
    return WriteBytes(name, WriteVox(m));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kestrabo::test
