// The rules in WebAssembly (web/core/core.cpp), loaded without any generated glue: the module
// calls out only to stop on a fault of its own (which emscripten version names which way).

const decoder = new TextDecoder();

export class Core {
  constructor(instance) {
    this.x = instance.exports;
    this.x._initialize();
    this.data = JSON.parse(this.string(this.x.pg_data()));
    this.x.pg_init();
  }

  static async fromBytes(bytes) {
    return Core.fromModule(await WebAssembly.compile(bytes));
  }

  static async fromUrl(url) {
    return Core.fromModule(await WebAssembly.compileStreaming(fetch(url)));
  }

  static async fromModule(module) {
    const imports = {};
    for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
      if (kind !== 'function') continue;
      imports[from] ??= {};
      imports[from][name] = (...args) => {
        throw new Error(`the rules stopped (${name} ${args.join(' ')})`);
      };
    }
    return new Core(await WebAssembly.instantiate(module, imports));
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
