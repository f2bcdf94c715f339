#pragma once
// Assets are shared, named things that scene data refers to by name: data assets, templates,
// animation controllers, clips, materials and sprites. One instance each for the whole run.
#include <string>

namespace engine {

struct TypeInfo;

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& assetName() const { return assetName_; }
  void setAssetName(std::string name) { assetName_ = std::move(name); }
  // The reflected type of this asset, when it has one (data assets do).
  virtual const TypeInfo* assetType() const { return nullptr; }
  // Assets whose data is a file of its own (a sound) learn the content folder they were read from;
  // fileProblem reads that file and says what is wrong with it (empty when nothing is).
  virtual void setContentFolder(const std::string& folder) { (void)folder; }
  virtual std::string fileProblem() const { return {}; }

 private:
  std::string assetName_;
};

}  // namespace engine
