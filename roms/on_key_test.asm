; A small ROM for testing the ON key. It reads port 3 over and over with
; interrupts disabled and keeps what it saw; on request it writes port 3, the
; way a program acknowledges an ON press.
;
; RAM at $C000 (RAM page 0 on the TI-86 map):
;   LAST    the value of the latest port-3 read
;   READS   port-3 reads so far, 16 bits, low byte first
;   WRITE   when not zero: write VALUE to port 3, then clear WRITE
;   VALUE   the byte to write
;   WRITES  port-3 writes so far

LAST:     equ 0xC000
READS:    equ 0xC001
WRITE:    equ 0xC003
VALUE:    equ 0xC004
WRITES:   equ 0xC005

        org 0
        di
        ld sp, 0xF000
loop:   in a, (3)
        ld (LAST), a
        ld hl, (READS)
        inc hl
        ld (READS), hl
        ld a, (WRITE)
        or a
        jr z, loop
        ld a, (VALUE)
        out (3), a
        xor a
        ld (WRITE), a
        ld hl, WRITES
        inc (hl)
        jr loop
