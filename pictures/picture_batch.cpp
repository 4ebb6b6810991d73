#include "pictures/picture_batch.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "pictures/picture_loader.h"

namespace pictures {

std::vector<LoadedPicture> loadPictures(const std::vector<PictureRequest>& requests) {
  std::vector<LoadedPicture> results(requests.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < requests.size();) {
      try {
        results[i].image = loadPicture(requests[i].path, requests[i].box);
      } catch (...) {
        results[i].error = std::current_exception();
      }
    }
  };
  // Workers beyond the cores would only add memory: a large progressive JPEG holds all
  // its coefficients while it decodes.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min(cores, requests.size());
  {
    // jthreads join when the vector goes, whatever leaves this block. A helper the system
    // cannot start costs only speed: the calling thread takes whatever work is left.
    std::vector<std::jthread> helpers;
    try {
      for (std::size_t t = 1; t < workers; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
  }
  return results;
}

}  // namespace pictures
