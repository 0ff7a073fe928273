#pragma once

// Memory for the rows of a recordset; private to platform/dao.

#include <cstddef>
#include <vector>

namespace dao::detail {

// Hands out memory from blocks that are never moved or freed one by one:
// the rows of a recordset are written once and freed together. Blocks grow
// from 64 KB to 2 MB. Faulting in fresh memory page by page costs more than
// reading the rows, so the 2 MB blocks ask for huge pages, and a few freed
// ones are kept for the next recordset instead of going back to the system.
class Arena {
public:
    Arena() = default;
    ~Arena();
    Arena(Arena&& other) noexcept;
    Arena& operator=(Arena&& other) noexcept;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // `size` bytes aligned to 8.
    char* allocate(std::size_t size);

private:
    struct Block {
        char* memory;
        std::size_t size;
    };

    void release() noexcept;

    std::vector<Block> m_blocks;
    char* m_next { nullptr };
    std::size_t m_left { 0 };
    std::size_t m_block_size { std::size_t { 64 } << 10 };
};

}
