/* icount_plugin.c - guest instruction counter for qemu-user (TCG plugin).
 *
 * Counts every guest instruction executed, per translated block at its
 * entry (an inline add of the block's length). Two guest addresses, given as
 * plugin arguments, delimit measured intervals: reaching "start" notes the
 * count, reaching "stop" prints the instructions executed since the last
 * start as one line "icount N" on the host's stderr (the stream the guest's
 * stderr shares, so a guest that labels its intervals there stays in step).
 * At exit the total is printed as "icount-total N".
 *
 *   qemu-arm -plugin ./libicount.so,start=0x10400,stop=0x10404 ./driver
 *
 * With the argument "tbs=on" it also counts, per translated block, how often
 * the block ran inside the interval, and after each "icount N" line prints
 * one line per block that ran, "tb VADDR COUNT", preceded the first time a
 * block is printed by "code VADDR NINSNS HEX" (its instruction bytes in
 * memory order), so that a cycle model can weight each block's cycles by
 * its count (bench/cycles.sh). Blocks are told apart by address and bytes;
 * a block translated again gets a fresh record that prints under the same
 * address, and the reader sums them.
 *
 * The two addresses are the entries of the driver's marker functions (a
 * non-PIE driver, so nm gives them). A marker's own block is counted at
 * its entry, so an interval includes a fixed overhead of calls and returns
 * that an empty interval measures. Built against qemu-plugin.h of the
 * installed qemu's Debian source (scripts/qemu-plugin-header.sh).
 */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <qemu-plugin.h>

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

static uint64_t executed;   /* guest instructions so far (one vCPU) */
static uint64_t started_at; /* value of executed at the last start mark */
static uint64_t start_addr, stop_addr;
static int per_block;        /* "tbs=on": per-block counts */
static int inside;           /* between a start and a stop mark */

/* One translated block, for the per-block counts. */
struct tb_record {
    struct tb_record *next;
    uint64_t vaddr;
    uint64_t count; /* runs inside the current interval */
    size_t n_insns, n_bytes;
    int printed;    /* its "code" line is out */
    unsigned char bytes[];
};
static struct tb_record *records;

static void on_tb_exec(unsigned int vcpu, void *udata) {
    (void)vcpu;
    if (inside) ((struct tb_record *)udata)->count++;
}

/* Prints and clears the per-block counts of the interval just ended. */
static void print_blocks(void) {
    for (struct tb_record *r = records; r != NULL; r = r->next) {
        if (r->count == 0) continue;
        if (!r->printed) {
            fprintf(stderr, "code %" PRIx64 " %zu ", r->vaddr, r->n_insns);
            for (size_t i = 0; i < r->n_bytes; ++i) fprintf(stderr, "%02x", r->bytes[i]);
            fputc('\n', stderr);
            r->printed = 1;
        }
        fprintf(stderr, "tb %" PRIx64 " %" PRIu64 "\n", r->vaddr, r->count);
        r->count = 0;
    }
}

static void on_start(unsigned int vcpu, void *udata) {
    (void)vcpu;
    (void)udata;
    started_at = executed;
    inside = 1;
}

static void on_stop(unsigned int vcpu, void *udata) {
    (void)vcpu;
    (void)udata;
    fprintf(stderr, "icount %" PRIu64 "\n", executed - started_at);
    inside = 0;
    if (per_block) print_blocks();
    fflush(stderr);
}

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
    (void)id;
    const size_t n = qemu_plugin_tb_n_insns(tb);
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, n);
    if (per_block && n > 0) {
        size_t n_bytes = 0;
        for (size_t i = 0; i < n; ++i) n_bytes += qemu_plugin_insn_size(qemu_plugin_tb_get_insn(tb, i));
        struct tb_record *r = calloc(1, sizeof *r + n_bytes);
        if (r != NULL) {
            r->vaddr = qemu_plugin_tb_vaddr(tb);
            r->n_insns = n;
            r->n_bytes = n_bytes;
            size_t at = 0;
            for (size_t i = 0; i < n; ++i) {
                struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
                const size_t size = qemu_plugin_insn_size(insn);
                memcpy(r->bytes + at, qemu_plugin_insn_data(insn), size);
                at += size;
            }
            r->next = records;
            records = r;
            qemu_plugin_register_vcpu_tb_exec_cb(tb, on_tb_exec, QEMU_PLUGIN_CB_NO_REGS, r);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
        const uint64_t va = qemu_plugin_insn_vaddr(insn);
        if (va == start_addr) {
            qemu_plugin_register_vcpu_insn_exec_cb(insn, on_start, QEMU_PLUGIN_CB_NO_REGS, NULL);
        } else if (va == stop_addr) {
            qemu_plugin_register_vcpu_insn_exec_cb(insn, on_stop, QEMU_PLUGIN_CB_NO_REGS, NULL);
        }
    }
}

static void on_plugin_exit(qemu_plugin_id_t id, void *udata) {
    (void)id;
    (void)udata;
    fprintf(stderr, "icount-total %" PRIu64 "\n", executed);
    fflush(stderr);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc,
                                           char **argv) {
    (void)info;
    for (int i = 0; i < argc; ++i) {
        if (strncmp(argv[i], "start=", 6) == 0) {
            start_addr = strtoull(argv[i] + 6, NULL, 0);
        } else if (strncmp(argv[i], "stop=", 5) == 0) {
            stop_addr = strtoull(argv[i] + 5, NULL, 0);
        } else if (strcmp(argv[i], "tbs=on") == 0) {
            per_block = 1;
        } else {
            fprintf(stderr, "icount: unknown argument %s\n", argv[i]);
            return -1;
        }
    }
    if (start_addr == 0 || stop_addr == 0) {
        fprintf(stderr, "icount: start= and stop= addresses are required\n");
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
    qemu_plugin_register_atexit_cb(id, on_plugin_exit, NULL);
    return 0;
}
