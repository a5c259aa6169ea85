-- Drives `veneerkit lsp` with neovim's own language client, headless: a theme's module file
-- opened, a mistake typed into the buffer, and back its diagnostics, completion, hover, colours, a
-- definition, and a code action whose edit mends a second mistake. Run as
--   VENEERKIT_TOOL=TOOL VENEERKIT_SKINS=SKINS-COPY nvim --headless -u NONE -i NONE -c "luafile %"
local tool = os.getenv('VENEERKIT_TOOL')
local skins = os.getenv('VENEERKIT_SKINS')
local main_file = skins .. '/default/main/skin.ini'
local common_file = skins .. '/default/common/skin.ini'

local function fail(message)
  io.stderr:write('FAIL: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local function check(condition, message)
  if not condition then fail(message) end
end

local function line_of(buffer, start)
  for index, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    if vim.startswith(line, start) then return index - 1 end
  end
  fail('no line starts with ' .. start)
end

local function run()
  vim.cmd('edit ' .. vim.fn.fnameescape(main_file))
  local buffer = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({
    name = 'veneerkit',
    cmd = { tool, 'lsp' },
    root_dir = skins,
  })
  check(client_id, 'the client started')
  vim.lsp.buf_attach_client(buffer, client_id)
  local client = vim.lsp.get_client_by_id(client_id)
  check(vim.wait(10000, function() return client.initialized end), 'the server initialized')
  check(vim.wait(10000, function() return #vim.diagnostic.get(buffer) == 0 and
    vim.lsp.buf_is_attached(buffer, client_id) end), 'the example opens without findings')

  -- The mistake: a key of [MainWindow] misspelt, typed into the buffer.
  local background = line_of(buffer, 'Background=#FFFFFF')
  vim.api.nvim_buf_set_text(buffer, background, 4, background, 5, {})
  check(vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end),
    'diagnostics arrive after the change')
  local diagnostic = vim.diagnostic.get(buffer)[1]
  check(diagnostic.code == 'unknown-key' or (diagnostic.user_data and
    diagnostic.user_data.lsp.code == 'unknown-key'), 'the finding is unknown-key')
  check(diagnostic.lnum == background, 'on the line of the mistake')
  check(diagnostic.message:find('did you mean Background', 1, true), 'it names the near miss')

  local function request(method, params)
    local replies = vim.lsp.buf_request_sync(buffer, method, params, 10000)
    check(replies and replies[client_id], method .. ' answered')
    check(not replies[client_id].err, method .. ' succeeded')
    return replies[client_id].result
  end
  local document = { uri = vim.uri_from_bufnr(buffer) }
  local function at(line, character)
    return { textDocument = document, position = { line = line, character = character } }
  end

  local completion = request('textDocument/completion', at(background, 0))
  local offered
  for _, item in ipairs(completion.items) do
    if item.label == 'Background' then offered = item end
  end
  check(offered and offered.detail:find('colour', 1, true), 'Background is completed as a colour')

  local title = line_of(buffer, 'Title=')
  local hover = request('textDocument/hover', at(title, 1))
  check(hover.contents.value:find('`Default Demo`', 1, true), 'the hover gives the value')
  check(hover.contents.value:find('main/skin.ini, line ' .. (title + 1), 1, true),
    'the hover gives the answering line')

  local colours = request('textDocument/documentColor', { textDocument = document })
  local hover_colour = line_of(buffer, 'HoverColor=')
  local found
  for _, colour in ipairs(colours) do
    if colour.range.start.line == hover_colour then found = colour end
  end
  check(found and math.floor(found.color.green * 255 + 0.5) == 214, 'the colour is read')

  local definition = request('textDocument/definition', at(line_of(buffer, 'FontName='), 1))
  check(vim.uri_to_fname(definition.uri) == common_file, 'the common file answers FontName')
  vim.cmd('split ' .. vim.fn.fnameescape(common_file))
  local common = vim.api.nvim_get_current_buf()
  check(definition.range.start.line == line_of(common, 'FontName='), 'on its FontName line')
  vim.cmd('close')

  -- A second mistake that lint has a fix for: a letter outside ASCII in a file without a byte
  -- order mark. Its code action's edit, applied, mends it.
  vim.api.nvim_buf_set_text(buffer, title, 6, title, 6, { '\195\169' })
  local function has(code)
    for _, found in ipairs(vim.diagnostic.get(buffer)) do
      if found.code == code or (found.user_data and found.user_data.lsp.code == code) then
        return true
      end
    end
    return false
  end
  check(vim.wait(10000, function() return has('non-ascii-without-bom') end),
    'the letter outside ASCII is found')
  local actions = request('textDocument/codeAction', {
    textDocument = document,
    range = { start = { line = title, character = 0 }, ['end'] = { line = title, character = 0 } },
    context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(buffer, title) },
  })
  check(#actions == 1 and actions[1].title:find('byte order mark', 1, true),
    'the fix is offered')
  vim.lsp.util.apply_workspace_edit(actions[1].edit, 'utf-16')
  local first = vim.api.nvim_buf_get_lines(buffer, 0, 1, false)[1]
  check(vim.startswith(first, '\239\187\191'), 'the edit puts U+FEFF at the start')
  check(vim.wait(10000, function() return not has('non-ascii-without-bom') end),
    'the finding goes once the edit is made')

  vim.lsp.stop_client(client_id)
  check(vim.wait(10000, function() return vim.lsp.client_is_stopped(client_id) end),
    'the server stopped')
  vim.cmd('qall!')
end

local ok, error = pcall(run)
if not ok then fail(tostring(error)) end
