; A small program for the debugger's run controls: calls nested two deep,
; a routine that pushes and pops and returns early on a condition, a DJNZ
; loop, a block copy, and stores to a RAM counter.
counter:	equ $c101

	org $0000
start:	ld sp,$f000
	ld hl,$c000
	call fill
after_fill:
	xor a
	call outer
after_outer:
	xor a
	ld b,5
count:	inc a
	djnz count
after_djnz:
	ld (counter),a
	ld a,(counter)
	ld hl,$c000
	ld de,$c010
	ld bc,4
	ldir
after_ldir:
done:	jr done

; Four bytes of $AA from HL.
fill:	ld b,4
fill_loop:
	ld (hl),$aa
	inc hl
	djnz fill_loop
	ret

outer:	push bc
	call inner
inner_ret:
	pop bc
	ret

; Returns early when A is not zero.
inner:	push de
inner_body:
	ld e,1
	call leaf
	pop de
	or a
	ret nz
	inc a
	ret

leaf:	ret z
	ld e,2
	ret

; Calls itself A levels deep: every level returns to rec_after.
recurse: or a
	ret z
	dec a
rec_call: call recurse
rec_after: ret

; Pops what it pushed, then waits long enough for an interrupt before it
; returns (40 x 256 DJNZ turns, more than one Run slice).
call_slow: call slow
slow_ret: jr slow_ret

slow:	push bc
slow_body:
	pop bc
	ld c,40
	ld b,0
slow_wait: djnz slow_wait
	dec c
	jr nz,slow_wait
	ret

int_handler: ei
	ret
