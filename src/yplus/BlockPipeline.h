#pragma once
// Parses the blocks of a ChunkReader on a few threads and hands the faces back to the calling
// thread block by block, in file order, so that every sum is taken in the order of the lines.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "yplus/ChunkReader.h"
#include "yplus/FaceParser.h"

namespace korvane::yplus {

class BlockPipeline {
public:
    // Called once with the first block before anything of it is parsed; it may move `begin`
    // past a header line. Returning false ends the run. An empty file gives an empty range.
    using FirstBlock = std::function<bool(const char *text, std::size_t &begin, std::size_t end)>;
    // The faces of one block, in file order, always on the thread that called run(). Returning
    // false ends the run.
    using Consumer =
        std::function<bool(const double *ys, const double *areas, const ParsedFaces &parsed)>;

    // `threads`: threads that parse, the caller included; 0 chooses from the machine.
    BlockPipeline(ChunkReader &reader, int threads);
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline &) = delete;
    BlockPipeline &operator=(const BlockPipeline &) = delete;

    void run(const FirstBlock &first, const Consumer &consume);

    // Where the fields stand in the data lines; set it in the FirstBlock call, before any parsing.
    void setColumns(const FaceColumns &columns) { columns_ = columns; }

private:
    struct Block {
        enum class State { Free, Filled, Parsing, Parsed };
        std::unique_ptr<char[]> text;
        std::unique_ptr<double[]> ys, areas;
        std::size_t begin = 0, end = 0;
        bool cutLine = false;   // the block's last line was too long for it
        ParsedFaces parsed;
        State state = State::Free;
    };

    bool fill(Block &block);
    void parse(Block &block);
    Block *claimFilled();    // with the lock held: the oldest block nobody parses yet
    void startHelpers();
    void helperLoop();
    void stopHelpers();

    ChunkReader &reader_;
    FaceColumns columns_;
    int helperCount_;
    std::vector<Block> blocks_;   // a ring: blocks_[(head_ + i) % size] for i < inFlight_
    std::size_t head_ = 0, inFlight_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace korvane::yplus
