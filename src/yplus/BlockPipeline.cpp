#include "yplus/BlockPipeline.h"

#include <algorithm>
#include <system_error>

#include "yplus/FaceParser.h"

namespace korvane::yplus {

BlockPipeline::BlockPipeline(ChunkReader &reader, int threads) : reader_(reader)
{
    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    helperCount_ = threads - 1;
    // Enough blocks in flight that the helpers never wait for the reader.
    blocks_.resize(static_cast<std::size_t>(2 * threads));
}

BlockPipeline::~BlockPipeline() { stopHelpers(); }

bool BlockPipeline::fill(Block &block)
{
    if (!block.text) {
        // The face arrays are not zeroed: only the pages that a block's faces use get touched.
        std::size_t maxFaces = reader_.bufferSize() / 2 + 1;
        block.text = std::make_unique_for_overwrite<char[]>(reader_.bufferSize());
        block.ys = std::make_unique_for_overwrite<double[]>(maxFaces);
        block.areas = std::make_unique_for_overwrite<double[]>(maxFaces);
    }
    const bool filled = reader_.next(block.text.get(), block.begin, block.end);
    block.cutLine = filled && reader_.cutLine();
    return filled;
}

void BlockPipeline::parse(Block &block)
{
    const char *text = block.text.get();
    std::size_t end = block.end;
    // A cut first line was the header, which the first block's reader has taken already.
    const bool cutDataLine = block.cutLine && block.begin < block.end;
    if (cutDataLine) {
        // The last line is the start of one too long for a block: the lines before it are
        // parsed, and it stops the run as a line that is no face.
        end = block.end - 1;
        while (end > block.begin && text[end - 1] != '\n' && text[end - 1] != '\r')
            --end;
    }
    block.parsed = parseFaces(text + block.begin, text + end, block.ys.get(), block.areas.get(),
                              columns_);
    if (cutDataLine && block.parsed.bad == BadLine::None) {
        block.parsed.bad = BadLine::TooLong;
        block.parsed.badText = std::string_view(text + end, block.end - 1 - end);
    }
}

BlockPipeline::Block *BlockPipeline::claimFilled()
{
    for (std::size_t i = 0; i < inFlight_; ++i) {
        Block &block = blocks_[(head_ + i) % blocks_.size()];
        if (block.state == Block::State::Filled) {
            block.state = Block::State::Parsing;
            return &block;
        }
    }
    return nullptr;
}

void BlockPipeline::startHelpers()
{
    for (int i = 0; i < helperCount_; ++i) {
        try {
            helpers_.emplace_back([this] { helperLoop(); });
        } catch (const std::system_error &) {
            break;   // no more threads: the calling thread parses what is left
        }
    }
    helperCount_ = 0;
}

void BlockPipeline::helperLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        Block *block = nullptr;
        changed_.wait(lock, [&] { return stop_ || (block = claimFilled()) != nullptr; });
        if (stop_)
            return;
        lock.unlock();
        parse(*block);
        lock.lock();
        block->state = Block::State::Parsed;
        changed_.notify_all();
    }
}

void BlockPipeline::stopHelpers()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (auto &helper : helpers_)
        helper.join();
    helpers_.clear();
}

void BlockPipeline::run(const FirstBlock &first, const Consumer &consume)
{
    bool readerDone = false;
    bool firstSeen = false;
    for (;;) {
        while (!readerDone && inFlight_ < blocks_.size()) {
            Block &block = blocks_[(head_ + inFlight_) % blocks_.size()];
            if (!fill(block)) {
                readerDone = true;
                if (!firstSeen) {
                    // An empty file still has a (empty) first line to check.
                    std::size_t none = 0;
                    if (!reader_.failed())
                        first("", none, 0);
                    return;
                }
                break;
            }
            if (!firstSeen) {
                firstSeen = true;
                if (!first(block.text.get(), block.begin, block.end))
                    return;
            }
            {
                std::lock_guard lock(mutex_);
                block.state = Block::State::Filled;
                ++inFlight_;
            }
            changed_.notify_all();
            if (helperCount_ > 0 && inFlight_ >= 2)
                startHelpers();
        }
        if (inFlight_ == 0)
            return;
        Block &oldest = blocks_[head_];
        {
            // Parse alongside the helpers until the oldest block is ready.
            std::unique_lock lock(mutex_);
            while (oldest.state != Block::State::Parsed) {
                if (Block *block = claimFilled()) {
                    lock.unlock();
                    parse(*block);
                    lock.lock();
                    block->state = Block::State::Parsed;
                    changed_.notify_all();
                } else {
                    changed_.wait(lock);
                }
            }
        }
        const bool more = consume(oldest.ys.get(), oldest.areas.get(), oldest.parsed);
        std::lock_guard lock(mutex_);
        oldest.state = Block::State::Free;
        head_ = (head_ + 1) % blocks_.size();
        --inFlight_;
        if (!more)
            return;   // the helpers stop with the pipeline
    }
}

} // namespace korvane::yplus
