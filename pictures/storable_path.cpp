/*
 * Classifies a path by the first rule it breaks, in this order: a control character, then a length
 * over kLongestStoredPath, then any character that encodeCp932 cannot encode.
 */
#include "pictures/storable_path.h"

#include <algorithm>

#include "platform/cp932.h"

namespace pictures {

PathStorage pathStorage(const QString& path) {
  if (std::any_of(path.begin(), path.end(),
                  [](QChar c) { return c.category() == QChar::Other_Control; }))
    return PathStorage::ControlCharacter;
  if (path.size() > kLongestStoredPath) return PathStorage::TooLong;
  if (!platform::encodeCp932(path)) return PathStorage::NotCp932;
  return PathStorage::AsItIs;
}

}  // namespace pictures
