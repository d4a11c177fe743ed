// The rules in WebAssembly (web/core/core.cpp), loaded without any generated glue: the module
// needs nothing from outside but a way to stop, which it takes only on a fault of its own.

const decoder = new TextDecoder();

export class Core {
  constructor(instance) {
    this.x = instance.exports;
    this.x._initialize();
    this.data = JSON.parse(this.string(this.x.pg_data()));
    this.x.pg_init();
  }

  static async fromBytes(bytes) {
    const { instance } = await WebAssembly.instantiate(bytes, Core.imports());
    return new Core(instance);
  }

  static async fromUrl(url) {
    const response = await fetch(url);
    const { instance } = await WebAssembly.instantiateStreaming(response, Core.imports());
    return new Core(instance);
  }

  static imports() {
    return {
      wasi_snapshot_preview1: {
        proc_exit(code) {
          throw new Error(`the rules stopped (${code})`);
        },
      },
    };
  }

  string(pointer) {
    const bytes = new Uint8Array(this.x.memory.buffer);
    let end = pointer;
    while (bytes[end] !== 0) end++;
    return decoder.decode(bytes.subarray(pointer, end));
  }

  // Every call below returns the events it caused, in the order the rules caused them.
  reset() { this.x.pg_init(); return this.events(); }
  clickPalette(colour) { this.x.pg_click_palette(colour); return this.events(); }
  clickPiece(piece) { this.x.pg_click_piece(piece); return this.events(); }
  startBoard(n, level) { this.x.pg_start_board(n, level); return this.events(); }
  returnToTitle() { this.x.pg_return_to_title(); return this.events(); }
  events() { return JSON.parse(this.string(this.x.pg_take_events())); }

  pieceColour(piece) { return this.x.pg_piece_colour(piece); }
  currentColour() { return this.x.pg_current_colour(); }
  scoreText() { return this.string(this.x.pg_score_text()); }
  pieceAt(x, y) { return this.x.pg_piece_at(x, y); }
  spaceDescription(space, diagonals) {
    return this.string(this.x.pg_space_description(space, diagonals ? 1 : 0));
  }

  // colours: 64 numbers, one per space; true, false, or null for a position that is no colouring.
  canComplete(colours, diagonal) {
    new Uint8Array(this.x.memory.buffer, this.x.pg_position(), colours.length).set(colours);
    const answer = this.x.pg_can_complete(diagonal ? 1 : 0);
    return answer < 0 ? null : answer === 1;
  }
}
